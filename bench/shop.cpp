// Opening the character shop: the sort, the characters record (read, and written once by the
// selection at the end of the build), the balance and the grid of items with their pictures.
// Targets: the shipped seven characters in <= 2 ms, a catalogue of 200 in <= 30 ms.
//
//   BM_OpenShop/<n>           OpenStore alone
//   BM_OpenShopAndFrame/<n>   OpenStore and the frame that lays the screen out and draws the
//                             turning preview
//   BM_ShopFrame/<n>          a frame with the shop open (the preview is redrawn 30 times a
//                             second, so on every other frame at 60)
// The 200-character catalogue is the shipped one repeated at rising prices (pictures shared).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/Content.h"
#include "content/assets/AssetFields.h"
#include "content/assets/CharacterAssets.h"
#include "content/screens/ShopScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "save/SaveSystem.h"

namespace orb {
namespace {

// An engine with the UI, a private data folder with a balance, and the shop screen over `n`
// characters.
class ShopBench {
 public:
  explicit ShopBench(int n)
      : dir_(std::filesystem::temp_directory_path() / "orbitfall-bench-shop") {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Paths::setDataDirOverride(dir_);
    Log::setEchoToStderr(false);
    content::installSystems(engine_, false);
    (void)SaveSystem::SaveData(PlayerData(0, 1000, true), "player.dta");
    const auto shipped =
        content::loadCharacters(content::assetPath("characters.json"), engine_.scene);
    auto catalogue = std::make_shared<CharactersList>();
    for (int i = 0; i < n; ++i) {
      CharacterData c =
          shipped->charactersData[static_cast<size_t>(i) % shipped->charactersData.size()];
      c.price = i * 10;
      catalogue->charactersData.push_back(c);
    }
    content::registerShop(engine_.scene);
    Scene::registerBuilder("ShopBench", [catalogue](Scene& s) {
      content::buildShopScreen(s, content::ScreenContext{}, catalogue, nullptr);
    });
    engine_.scene.loadSceneNow("ShopBench");
    shop_ = engine_.scene.find("Shop")->get<Shop>();
  }
  ~ShopBench() {
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Shop& shop() { return *shop_; }
  void frame() { engine_.runFrame(1.0f / 60.0f); }

 private:
  std::filesystem::path dir_;
  Engine engine_;
  Shop* shop_ = nullptr;
};

void BM_OpenShop(benchmark::State& state) {
  ShopBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.shop().OpenStore();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenShop)
    ->Arg(7)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_OpenShopAndFrame(benchmark::State& state) {
  ShopBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.shop().OpenStore();
    bench.frame();
  }
}
BENCHMARK(BM_OpenShopAndFrame)->Arg(7)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ShopFrame(benchmark::State& state) {
  ShopBench bench(static_cast<int>(state.range(0)));
  bench.shop().OpenStore();
  bench.frame();
  for (auto _ : state) {
    bench.frame();
  }
}
BENCHMARK(BM_ShopFrame)->Arg(7)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orb
