/*
 * Shows one chunk of the map preview from above, with buttons and labels over it. The builder
 * makes the camera, outline, preview and tools, then the canvas, whose listeners call
 * PreviewControl. That changes the score or draw mode where asked and has MapPreview draw again.
 * PlacementWatcher works on the same preview and can swap its rules between frames.
 */
#include "sandbox/PreviewScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "content/assets/AssetFields.h"
#include "content/assets/PlacementAssets.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "generation/MapPreview.h"
#include "sandbox/PlacementWatcher.h"

namespace orb::sandbox {

namespace {

constexpr Color kPanel{0.045f, 0.06f, 0.13f, 0.86f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.66f, 0.73f, 0.93f, 1.0f};
constexpr Color kButton{0.16f, 0.24f, 0.52f, 1.0f};
constexpr Color kAccent{0.97f, 0.46f, 0.12f, 1.0f};
constexpr Color kEdge{0.45f, 0.58f, 1.0f, 1.0f};

// The square fills this share of the screen's width, and of the height left between the header
// and the controls (canvas units of the 1920-unit-high reference screen).
constexpr float kFill = 0.86f;
// The header matches the height of its panel in buildCanvas; the footer leaves room for the 420
// high controls and the status text above them. A change to that layout has to be made here too,
// since fitCamera frames the square by these numbers.
constexpr float kHeader = 230.0f, kFooter = 540.0f, kCanvasHeight = 1920.0f;

GameObject& rect(Scene& s, GameObject& parent, const char* name, Vector2 anchor, Vector2 position,
                 Vector2 size) {
  GameObject& o = s.create(name, parent);
  o.add<RectTransform>().place(anchor, position, size);
  return o;
}

// The text stretches over its parent, so the parent's rectangle is what the alignment works in.
// That is why the title, score and details each get a rectangle of their own.
Text& label(Scene& s, GameObject& parent, std::string text, float size, Color colour,
            TextAnchor align, FontStyle style = FontStyle::Normal) {
  GameObject& o = s.create("Text", parent);
  o.add<RectTransform>().stretch();
  Text& t = o.add<Text>(std::move(text), size, colour);
  t.alignment = align;
  t.fontStyle = style;
  return t;
}

Button& button(Scene& s, GameObject& parent, const char* name, const char* caption,
               Vector2 position, float width, Color colour) {
  GameObject& o = rect(s, parent, name, {0.5f, 0.0f}, position, {width, 120});
  o.add<Image>(colour, 30.0f);
  label(s, o, caption, 48, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  return o.add<Button>();
}

// The chunk's edge on the plane, drawn over the bodies' plane.
void outline(Scene& s, float size) {
  GameObject& o = s.create("Chunk Outline");
  auto& line = o.add<LineRenderer>();
  line.loop = true;
  line.setWidth(0.12f);
  const float h = size / 2.0f;
  line.setPositions({{-h, 0.05f, -h}, {h, 0.05f, -h}, {h, 0.05f, h}, {-h, 0.05f, h}});
  line.setMaterial(Material::unlit(kEdge, "PreviewOutline"));
}

void buildCanvas(Scene& s, PreviewControl& control, PlacementWatcher& watcher) {
  GameObject& canvas = s.create(kPreviewCanvas);
  canvas.add<Canvas>();

  GameObject& top = rect(s, canvas, "Header", {0.5f, 1.0f}, {0, 0}, {1080, 230});
  top.add<Image>(kPanel, 0.0f);
  GameObject& title = rect(s, top, "Title", {0, 1}, {48, -28}, {600, 80});
  label(s, title, "Chunk preview", 60, kInk, TextAnchor::UpperLeft, FontStyle::Bold);
  GameObject& score = rect(s, top, "Score", {1, 1}, {-48, -28}, {480, 80});
  control.scoreLabel = label(s, score, "", 60, kAccent, TextAnchor::UpperRight, FontStyle::Bold);
  GameObject& detail = rect(s, top, "Detail", {0, 1}, {48, -120}, {984, 90});
  control.detailLabel = label(s, detail, "", 38, kMuted, TextAnchor::UpperLeft);

  GameObject& bottom = rect(s, canvas, "Controls", {0.5f, 0.0f}, {0, 0}, {1080, 420});
  bottom.add<Image>(kPanel, 0.0f);
  // The listeners hold this reference rather than the control itself, and a click does nothing
  // when it gives null.
  const Ref<PreviewControl> c(control);
  const struct {
    const char* name;
    const char* caption;
    int by;
  } steps[] = {{"Score -10", "-10", -10},
               {"Score -1", "-1", -1},
               {"Score +1", "+1", 1},
               {"Score +10", "+10", 10}};
  for (int i = 0; i < 4; ++i) {
    // Centres fall at -381, -127, 127 and 381; buttons 230 wide leave gaps of 24. The row ends 496
    // from the middle on either side, as does the wider pair below (254 + 242).
    const float x = -381.0f + 254.0f * static_cast<float>(i);
    // Copied out, since the listener outlives the local table.
    const int by = steps[i].by;
    button(s, bottom, steps[i].name, steps[i].caption, {x, 250}, 230, kButton)
        .onClick.addListener([c, by] {
          if (PreviewControl* p = c.get()) p->stepScore(by);
        });
  }
  button(s, bottom, "Draw Mode", "Draw mode", {-254, 110}, 484, kButton).onClick.addListener([c] {
    if (PreviewControl* p = c.get()) p->toggleDrawMode();
  });
  button(s, bottom, "Redraw", "Redraw", {254, 110}, 484, kAccent).onClick.addListener([c] {
    if (PreviewControl* p = c.get()) p->redraw();
  });
  GameObject& status = rect(s, canvas, "Status", {0.5f, 0.0f}, {0, 432}, {1000, 100});
  Text& statusText = label(s, status, "", 34, PlacementWatcher::kOk, TextAnchor::LowerLeft);
  watcher.status = statusText;
}

}  // namespace

void PreviewControl::Start() {
  redraw();
}

// Runs each frame because the screen size and the preview can change without a button press, for
// instance when PlacementWatcher puts in a new asset.
void PreviewControl::Update() {
  fitCamera();
  showLabels();
}

void PreviewControl::stepScore(int by) {
  MapPreview* p = preview.get();
  if (!p) return;
  // Widened so that a step up from a score near INT_MAX cannot overflow before the clamp. From 4,
  // a step of -10 gives -6, which is held at 0.
  const long long next = static_cast<long long>(p->actualScore) + by;
  p->actualScore = static_cast<int>(std::clamp<long long>(next, 0, INT_MAX));
  p->DrawMapInEditor();
  showLabels();
}

void PreviewControl::toggleDrawMode() {
  MapPreview* p = preview.get();
  if (!p) return;
  p->drawMode = p->drawMode == MapPreview::DrawMode::Map ? MapPreview::DrawMode::DeleteChilds
                                                         : MapPreview::DrawMode::Map;
  p->DrawMapInEditor();
  showLabels();
}

void PreviewControl::redraw() {
  if (MapPreview* p = preview.get()) p->DrawMapInEditor();
  showLabels();
}

void PreviewControl::showLabels() {
  const MapPreview* p = preview.get();
  if (!p) return;
  if (Text* t = scoreLabel.get()) t->text = "Score " + std::to_string(p->actualScore);
  if (Text* t = detailLabel.get()) {
    const GameObject* shown = p->displayedObjects();
    const bool map = p->drawMode == MapPreview::DrawMode::Map;
    t->text = std::string("Draw mode: ") + (map ? "Map" : "DeleteChilds") + "   " +
              std::to_string(shown ? shown->childCount() : 0) + " bodies   " +
              std::to_string(p->chunkSize) + " x " + std::to_string(p->chunkSize) + " units";
  }
}

// Sets the lowest height at which the square keeps to its share of the screen in both directions.
// For a chunk of 100 on a 1080 x 1920 screen at 60 degrees, across gives about 179 and between
// 168, so the height is 179 and the camera goes to z = -16.7.
void PreviewControl::fitCamera() {
  GameObject* o = eye.get();
  const MapPreview* p = preview.get();
  if (!o || !p) return;
  const Camera* camera = o->get<Camera>();
  const Input& input = Engine::current().input;
  const float aspect = input.screenHeight() > 0 ? static_cast<float>(input.screenWidth()) /
                                                      static_cast<float>(input.screenHeight())
                                                : 1.0f;
  // Half the view's height at a distance of one unit, 0.577 for 60 degrees; the view grows in
  // proportion to the camera's height.
  const float halfTan = std::tan(0.5f * (camera ? camera->fieldOfView : 60.0f) * kDeg2Rad);
  const float size = static_cast<float>(p->chunkSize);
  // High enough for the square to fit both across and between the header and the controls.
  const float free = (kCanvasHeight - kHeader - kFooter) / kCanvasHeight;
  // The view is 2 * height * halfTan * aspect wide; this solves for the height at which the chunk
  // takes kFill of that.
  const float across = 0.5f * size / (kFill * halfTan * aspect);
  const float between = 0.5f * size / (kFill * free * halfTan);
  const float height = std::max(across, between);
  // Then moved so the square sits in the middle of the free band rather than of the screen.
  const float bandCentre = (kHeader + 0.5f * (kCanvasHeight - kHeader - kFooter)) / kCanvasHeight;
  // bandCentre is measured from the top: 805 / 1920 = 0.419, above the middle. Moving the camera
  // towards -z, down the screen, makes the square appear higher by the difference.
  const float shift = (0.5f - bandCentre) * 2.0f * height * halfTan;
  o->transform().setPosition({0, height, -shift});
}

void registerPreviewScene() {
  Scene::registerBuilder(kPreviewScene, [](Scene& s) {
    const int size = content::streamingSettings().chunkSize;
    GameObject& eye = s.create("Camera");
    eye.transform().setRotation(euler(90, 0, 0));  // world +x right, +z up the screen
    eye.add<Camera>();
    GameObject& light = s.create("Directional Light");
    light.transform().setEulerAngles({60, 140, 0});
    light.add<Light>();
    outline(s, static_cast<float>(size));

    GameObject& holder = s.create("Map Preview");
    // Only set up here; the first drawing comes from PreviewControl::Start, once the references
    // below are in place.
    MapPreview& preview = holder.add<MapPreview>();
    preview.objectPlacingList = content::placementRules();
    preview.chunkSize = size;
    preview.actualScore = 0;

    GameObject& tools = s.create("Preview Tools");
    auto& control = tools.add<PreviewControl>();
    control.preview = preview;
    control.eye = eye.ref();
    auto& watcher = tools.add<PlacementWatcher>();
    watcher.path = content::assetPath(content::kPlacementFile);
    watcher.preview = preview;
    // Comes last, as it needs both components: it fills in the control's labels and the watcher's
    // status text, and ties the buttons to the control.
    buildCanvas(s, control, watcher);
  });
}

}  // namespace orb::sandbox
