/*
 * Reads the running game for tools: it names the screen that shows, counts the bodies in view and
 * builds the JSON line of a dump. Lookups by object name happen once per scene load in refresh(),
 * which screen(), dumpLine(), control() and camera() run first, and the results are kept as
 * references. dumpLine joins them with the game's static records, the engine's clock and the saved
 * totals, which readTotals() keeps from one line to the next.
 */
#include "content/drive/GameProbe.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "content/drive/Autopilot.h"
#include "content/screens/AdOverlay.h"
#include "engine/core/Paths.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/GeneralGameControl.h"
#include "game/Tutorial.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"

namespace orb::content {

namespace {

constexpr const char* kPlayerFile = "player.dta";

bool shows(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

// Nine significant digits are enough to give a 32-bit float back exactly when the text is parsed.
std::string real(double v, const char* format = "%.9g") {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

template <class T>
std::string orNull(const std::optional<T>& v) {
  return v ? std::to_string(*v) : "null";
}

// A JSON string of a tag or an event name: printable ASCII passes, anything else is escaped.
std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

const std::vector<std::string>& GameProbe::screenNames() {
  // The names screen() can return, apart from "none". planDrive hands them to loadScript, so a
  // name added to screen() belongs here too.
  static const std::vector<std::string> names = {"menu",  "tutorial", "run",     "paused",  "lost",
                                                 "claim", "shop",     "options", "credits", "ad"};
  return names;
}

GameProbe::InView GameProbe::inView() {
  InView seen;
  const Camera* cam = camera();
  const PlayerMove* meteor = PlayerMove::flying();
  if (!cam || !meteor || !cam->gameObject().activeInHierarchy()) return seen;
  const CameraView view = cam->view();
  const float size = meteor->size();
  std::vector<const GameObject*> stack(engine_.scene.roots().begin(), engine_.scene.roots().end());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an object skips everything below it, so activeSelf is enough: whatever reaches the
    // stack has active parents.
    if (!o->alive() || !o->activeSelf()) continue;
    stack.insert(stack.end(), o->children().begin(), o->children().end());
    // Worth first: it rules out the untagged many by their tag, before any component search.
    const float value = Autopilot::worth(*o, size);
    if (value == 0.0f) continue;
    const Collider* collider = o->get<Collider>();
    if (!collider || !collider->enabled || o == &meteor->gameObject()) continue;
    const Vector3 v = view.worldToViewportPoint(o->transform().position());
    // Only the position counts, not the size: a body centred at x 1.05 is left out although its
    // edge may show.
    if (v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) continue;
    ++seen.bodies;
    // Bodies worth 2, -1 and 0 give bodies 2 and toChase 1: the negative one is counted but not
    // chased, and the zero one was dropped earlier.
    if (value > 0.0f) ++seen.toChase;
  }
  return seen;
}

void GameProbe::refresh() {
  Scene& scene = engine_.scene;
  // loadCount_ starts at the largest 64-bit value, so the first call goes through. After that the
  // lookups stand until the next load: an object created later under one of these names is not
  // picked up.
  if (scene.loadCount() == loadCount_) return;
  loadCount_ = scene.loadCount();
  GameObject* root = scene.find("GameControl");
  control_ = Ref<GeneralGameControl>(root ? root->get<GeneralGameControl>() : nullptr);
  GameObject* eye = scene.find("Main Camera");
  camera_ = Ref<Camera>(eye ? eye->get<Camera>() : nullptr);
  GameObject* card = scene.find(kAdCard);
  adCard_ = card ? card->ref() : Ref<GameObject>();
  GameObject* shop = scene.find("Shop");
  shop_ = shop ? shop->ref() : Ref<GameObject>();
}

GeneralGameControl* GameProbe::control() {
  refresh();
  return control_.get();
}

Camera* GameProbe::camera() {
  refresh();
  return camera_.get();
}

std::string GameProbe::screen() {
  refresh();
  // What lies on top is asked first: a pause menu over a run gives "paused", and "run" is reached
  // only when none of the screens before it shows.
  if (shows(adCard_)) return "ad";
  const GeneralGameControl* c = control_.get();
  if (!c) return "none";
  if (shows(c->shop) || shows(shop_)) return "shop";
  if (shows(c->credits)) return "credits";
  if (shows(c->options)) return "options";
  if (const Tutorial* t = c->tutorial.get(); t && t->gameObject().activeInHierarchy())
    return "tutorial";
  if (shows(c->receiveExtraLifeBtn) || shows(c->receiveDoubleCoinsBtn)) return "claim";
  if (shows(c->onDeadMenu)) return "lost";
  if (shows(c->onPauseMenu)) return "paused";
  if (c->inRun()) return "run";
  if (shows(c->MenuElements)) return "menu";
  return "none";
}

void GameProbe::readTotals() {
  if (const auto& unsaved = GeneralGameControl::unsavedRecord) {
    best_ = unsaved->getScore();
    balance_ = unsaved->getCoins();
    // Matches no stamp made below, so the file is looked at afresh once the record no longer waits
    // to be saved.
    fileStamp_ = "-";
    return;
  }
  // The file is read again only when its size or time changed: a dump line costs no read (and no
  // "not found" log line) while nothing was saved.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = Paths::dataDir() / kPlayerFile;
  const auto size = fs::file_size(path, ec);
  std::string stamp = "none";
  if (!ec) {
    const auto when = fs::last_write_time(path, ec);
    stamp = std::to_string(size) + "@" +
            std::to_string(static_cast<long long>(when.time_since_epoch().count()));
  }
  if (stamp == fileStamp_) return;
  fileStamp_ = stamp;
  best_.reset();
  balance_.reset();
  if (stamp == "none") return;
  const auto read = SaveSystem::LoadData<PlayerData>(kPlayerFile);
  // Both the result and the record inside it are tested; if either is missing, the totals stay
  // null until the stamp changes.
  if (read && read.value()) {
    best_ = read.value()->getScore();
    balance_ = read.value()->getCoins();
  }
}

std::string GameProbe::dumpLine(std::string_view event, std::string_view detail) {
  // Comes first because camera_ is read directly below, without going through camera().
  refresh();
  readTotals();
  const Time& time = engine_.time;
  const auto& record = GeneralGameControl::playerData;
  const PlayerMove* meteor = PlayerMove::flying();
  const Camera* cam = camera_.get();
  std::string s;
  s.reserve(320);
  s += "{\"t\":" + real(time.unscaledTime, "%.6f");
  s += ",\"frame\":" + std::to_string(time.frameCount);
  s += ",\"screen\":" + jsonString(screen());
  s += ",\"event\":" + (event.empty() ? std::string("null") : jsonString(event));
  if (event == "die") s += ",\"cause\":" + jsonString(detail);
  s += ",\"score\":" + std::to_string(PlayerMove::score);
  s += ",\"runScore\":" + (record ? std::to_string(record->getScore()) : std::string("null"));
  s += ",\"runCoins\":" + (record ? std::to_string(record->getCoins()) : std::string("null"));
  s += ",\"best\":" + orNull(best_);
  s += ",\"balance\":" + orNull(balance_);
  s += ",\"level\":" + std::to_string(GeneralGameControl::level);
  s += ",\"alive\":" + (meteor ? std::string(meteor->alive ? "true" : "false") : "null");
  s += ",\"timeScale\":" + real(time.timeScale);
  s += ",\"fov\":" + (cam ? real(cam->fieldOfView) : std::string("null"));
  s += ",\"character\":" + std::to_string(PlayerMove::characterIndex);
  if (meteor) {
    const Transform& t = meteor->transform();
    const Vector3 p = t.position();
    s += ",\"x\":" + real(p.x) + ",\"z\":" + real(p.z) + ",\"heading\":" + real(t.eulerAngles().y);
  } else {
    s += ",\"x\":null,\"z\":null,\"heading\":null";
  }
  s += ",\"objects\":" + std::to_string(engine_.scene.objectCount());
  const InView seen = inView();
  s +=
      ",\"inView\":" + std::to_string(seen.bodies) + ",\"toChase\":" + std::to_string(seen.toChase);
  s += "}";
  return s;
}

}  // namespace orb::content
