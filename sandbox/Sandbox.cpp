/*
 * Registers the sandbox scenes in one call, handing the verbose flag to the streaming demo and the
 * collected template names to the body gallery.
 */
#include "sandbox/Sandbox.h"

#include <string>
#include <vector>

#include "content/assets/BodyAssets.h"
#include "content/templates/BodyTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "sandbox/BodyGallery.h"
#include "sandbox/DemoScene.h"
#include "sandbox/EnemyDemo.h"
#include "sandbox/HeroGallery.h"
#include "sandbox/PreviewScene.h"
#include "sandbox/RenderDemo.h"
#include "sandbox/RewardRoad.h"
#include "sandbox/RunMoments.h"
#include "sandbox/ShopDemo.h"
#include "sandbox/StreamingDemo.h"
#include "sandbox/UiDemo.h"

namespace orb::sandbox {

void registerAll(Scene& scene, bool verbose) {
  registerDemoScene(scene);
  registerRenderDemo();
  registerUiDemo();
  registerStreamingDemo();
  registerEnemyDemo();
  registerPreviewScene();
  setStreamingDemoVerbose(verbose);
  // One list for the gallery, in the order whole bodies, body parts, enemies. The names are read
  // here, so the content must have its templates registered before this call.
  std::vector<std::string> shown = content::bodyTemplateNames();
  for (const std::string& name : content::bodyPartNames())
    shown.push_back(name);
  for (const std::string& name : content::enemyTemplateNames())
    shown.push_back(name);
  registerBodyGallery(shown);
  registerHeroGallery();
  registerRunMoments();
  registerRewardRoads();
  registerShopDemo();
}

}  // namespace orb::sandbox
