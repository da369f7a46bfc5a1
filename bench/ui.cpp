// UI costs per frame: the layout and draw list of a busy screen, a score label that changes every
// frame, hit testing. Targets: a 200-element screen laid out and turned into quads in <= 0.2 ms;
// a changing label rasterises no glyph again ("rasterised/frame" must read 0).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace orb {
namespace {

GameObject& node(Scene& s, GameObject& parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject& o = s.create("Node", parent);
  o.add<RectTransform>().place(anchor, pos, size);
  return o;
}

Text& text(Scene& s, GameObject& parent, std::string t, float size) {
  GameObject& o = s.create("Text", parent);
  o.add<RectTransform>().stretch();
  return o.add<Text>(std::move(t), size);
}

// A shop-like screen of 201 UI objects: a panel, a title, four buttons, a scroll view of 37 rows
// (a rounded row that is a button, its name and its price), a score label.
void buildScreen(Scene& s, GameObject*& scoreLabel) {
  GameObject& canvas = s.create("Canvas");
  canvas.add<Canvas>();
  GameObject& panel = node(s, canvas, {0.5f, 0.5f}, {0, 0}, {920, 1560});
  panel.add<Image>(Color{0.05f, 0.07f, 0.15f, 0.9f}, 56.0f);
  text(s, node(s, panel, {0.5f, 1}, {0, -60}, {860, 120}), "Orbitfall", 96);
  for (int i = 0; i < 4; ++i) {
    GameObject& b = node(s, panel, {0.5f, 1}, {0, -200.0f - 150.0f * i}, {720, 130});
    b.add<Image>(Color{0.2f, 0.4f, 0.9f, 1}, 40.0f);
    b.add<Button>();
    text(s, b, "Button " + std::to_string(i), 54);
  }
  GameObject& view = node(s, panel, {0.5f, 0}, {0, 40}, {760, 700});
  view.add<Image>(Color{0, 0, 0, 0.8f}, 30.0f);
  view.add<ScrollRect>();
  GameObject& content = s.create("Content", view);
  content.add<RectTransform>().place({0.5f, 1}, {0, 0}, {760, 37 * 108.0f});
  for (int i = 0; i < 37; ++i) {
    GameObject& row = node(s, content, {0.5f, 1}, {0, -14.0f - 108.0f * i}, {730, 96});
    row.add<Image>(Color{0.13f, 0.16f, 0.29f, 1}, 22.0f);
    row.add<Button>();
    text(s, node(s, row, {0, 0.5f}, {30, 0}, {420, 96}), "Item " + std::to_string(i), 44)
        .alignment = TextAnchor::MiddleLeft;
    text(s, node(s, row, {1, 0.5f}, {-30, 0}, {260, 96}), std::to_string(i * 50) + " coins", 40)
        .alignment = TextAnchor::MiddleRight;
  }
  GameObject& hud = node(s, canvas, {0, 1}, {48, -36}, {600, 100});
  scoreLabel = &text(s, hud, "0", 60).gameObject();
}

struct Fixture {
  Fixture() {
    Log::setEchoToStderr(false);
    engine.input.setScreenSize(1080, 1920);
    buildScreen(engine.scene, score);
    elements = static_cast<int>(engine.scene.objectCount());
    engine.runFrame(1.0f / 60.0f);
  }
  Engine engine;
  UiSystem& ui = engine.addSystem<UiSystem>();
  GameObject* score = nullptr;
  int elements = 0;
  OverlayDrawList list;
};

// One frame's layout of the whole screen and its draw list (what the window does each frame).
void BM_LayoutAndDrawList(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.ui.markDirty();
    f.ui.layout();
    f.list.clear();
    f.ui.buildDrawList(f.list, {1080, 1920});
    benchmark::DoNotOptimize(f.list.indices().data());
  }
  state.counters["elements"] = f.elements;
  state.counters["quads"] = static_cast<double>(f.list.indices().size() / 6);
  state.counters["batches"] = static_cast<double>(f.list.batches().size());
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// 200 elements all on screen at once: a 10 x 10 grid of rounded buttons with a label each.
void BM_LayoutAndDrawListAllVisible(benchmark::State& state) {
  Log::setEchoToStderr(false);
  Engine engine;
  engine.input.setScreenSize(1080, 1920);
  UiSystem& ui = engine.addSystem<UiSystem>();
  GameObject& canvas = engine.scene.create("Canvas");
  canvas.add<Canvas>();
  for (int i = 0; i < 100; ++i) {
    GameObject& b = node(engine.scene, canvas, {0, 1},
                         {20.0f + 106.0f * (i % 10), -200.0f - 150.0f * (i / 10)}, {100, 130});
    b.get<RectTransform>()->pivot = {0, 1};
    b.add<Image>(Color{0.2f, 0.4f, 0.9f, 1}, 24.0f);
    b.add<Button>();
    text(engine.scene, b, std::to_string(i), 44);
  }
  OverlayDrawList list;
  for (auto _ : state) {
    ui.markDirty();
    ui.layout();
    list.clear();
    ui.buildDrawList(list, {1080, 1920});
    benchmark::DoNotOptimize(list.indices().data());
  }
  state.counters["elements"] = static_cast<double>(engine.scene.objectCount() - 1);
  state.counters["quads"] = static_cast<double>(list.indices().size() / 6);
}
BENCHMARK(BM_LayoutAndDrawListAllVisible)->Unit(benchmark::kMicrosecond);

// The layout alone, and the draw list alone.
void BM_Layout(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.ui.markDirty();
    benchmark::DoNotOptimize(f.ui.layout().nodes().data());
  }
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
  Fixture f;
  f.ui.layout();
  for (auto _ : state) {
    f.list.clear();
    f.ui.drawBuilder().build(f.ui.layout(), f.list);
    benchmark::DoNotOptimize(f.list.indices().data());
  }
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

// The score label changes every frame: laid out again, never rasterised again.
void BM_ChangingScoreLabel(benchmark::State& state) {
  Fixture f;
  Text* label = f.score->get<Text>();
  label->text = "0123456789";
  f.list.clear();
  f.ui.buildDrawList(f.list, {1080, 1920});
  const std::uint64_t rasterised = f.ui.atlas().rasterizedCount();
  const std::uint64_t layouts = f.ui.drawBuilder().textLayouts();
  int score = 0;
  for (auto _ : state) {
    label->text = std::to_string(score += 17);
    f.list.clear();
    f.ui.buildDrawList(f.list, {1080, 1920});
    benchmark::DoNotOptimize(f.list.indices().data());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["rasterised/frame"] =
      static_cast<double>(f.ui.atlas().rasterizedCount() - rasterised) / frames;
  state.counters["layouts/frame"] =
      static_cast<double>(f.ui.drawBuilder().textLayouts() - layouts) / frames;
}
BENCHMARK(BM_ChangingScoreLabel)->Unit(benchmark::kMicrosecond);

// The pointer-over-UI query the steering asks every physics step.
void BM_PointerOverUi(benchmark::State& state) {
  Fixture f;
  f.ui.layout();
  float x = 0;
  for (auto _ : state) {
    x = x > 1080 ? 0 : x + 13;
    benchmark::DoNotOptimize(f.engine.input.isPointerOverUi({x, 300}));
  }
}
BENCHMARK(BM_PointerOverUi);

}  // namespace
}  // namespace orb
