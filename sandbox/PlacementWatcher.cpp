/*
 * Polls the rules file by its stamp and hands a changed, valid file to the preview. Update counts
 * real time down and calls check, which compares the stamp with the last one seen and goes on to
 * reload. Start takes the first stamp, or the first look at an existing file would count as a
 * change.
 */
#include "sandbox/PlacementWatcher.h"

#include <exception>

#include "content/assets/PlacementAssets.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Text.h"
#include "generation/MapPreview.h"

namespace orb::sandbox {

// A failed query throws nothing: exists stays false, and a file missing at two looks running
// compares equal.
PlacementWatcher::Stamp PlacementWatcher::stamp() const {
  std::error_code ec;
  Stamp s;
  s.time = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  s.size = std::filesystem::file_size(path, ec);
  s.exists = !ec;
  return s;
}

void PlacementWatcher::say(const std::string& text, Color colour) {
  if (Text* t = status.get()) {
    t->text = text;
    t->color = colour;
  }
}

void PlacementWatcher::Start() {
  seen_ = stamp();
  untilNextLook_ = interval;
  const MapPreview* p = preview.get();
  const bool live = p && p->objectPlacingList && p->objectPlacingList->autoUpdate;
  say(path.filename().string() +
          (live ? ": watched, redraws on change" : ": watched (autoUpdate off: no redraw)"),
      kOk);
}

void PlacementWatcher::Update() {
  untilNextLook_ -= Engine::current().time.unscaledDeltaTime;
  if (untilNextLook_ > 0.0f) return;
  untilNextLook_ = interval;
  check();
}

bool PlacementWatcher::check() {
  const Stamp now = stamp();
  if (now == seen_) return false;
  // Recorded before the load, so a bad file is reported once and not tried again until it changes.
  seen_ = now;
  reload();
  return true;
}

void PlacementWatcher::reload() {
  MapPreview* p = preview.get();
  if (!p) return;
  std::shared_ptr<ObjectPlacingList> loaded;
  try {
    loaded = content::loadObjectPlacingList(path.string(), gameObject().scene());
  } catch (const std::exception& e) {  // the last good asset stays in place
    say(e.what(), kProblem);
    return;
  }
  if (!loaded->autoUpdate) {
    say(path.filename().string() + " changed; autoUpdate is off, not redrawn", kOk);
    return;
  }
  p->objectPlacingList = std::move(loaded);
  p->OnValuesUpdated();
  say(path.filename().string() + " reloaded (" + std::to_string(++reloads_) + ")", kOk);
}

}  // namespace orb::sandbox
