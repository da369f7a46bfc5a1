#pragma once
// Live reload of the placement rules for the preview scene: once a second (real time) it looks at
// the file's modification time and size; on a change it loads and validates the file again. A
// good file whose autoUpdate is set becomes the preview's asset and the preview is told
// (OnValuesUpdated); a good file with autoUpdate clear is left unshown; a bad file keeps the last
// good asset and puts the loader's message (file, JSON path, problem) in the status text.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace orb {
class MapPreview;
class Text;
}  // namespace orb

namespace orb::sandbox {

class PlacementWatcher : public Behaviour {
  ORB_COMPONENT(PlacementWatcher)
 public:
  std::filesystem::path path;
  Ref<MapPreview> preview;
  Ref<Text> status;
  float interval = 1.0f;  // seconds between looks at the file, real time

  void Start() override;
  void Update() override;
  // Looks at the file now; true when it had changed.
  bool check();

  // Status colours: all is well, and the last change could not be used.
  static constexpr Color kOk{0.62f, 0.72f, 0.95f, 1.0f};
  static constexpr Color kProblem{1.0f, 0.45f, 0.40f, 1.0f};

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  Stamp stamp() const;
  void reload();
  void say(const std::string& text, Color colour);

  Stamp seen_;
  float untilNextLook_ = 0.0f;
  int reloads_ = 0;
};

}  // namespace orb::sandbox
