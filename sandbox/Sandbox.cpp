#include "sandbox/Sandbox.h"

#include <string>
#include <vector>

#include "content/assets/BodyAssets.h"
#include "content/templates/BodyTemplates.h"
#include "sandbox/BodyGallery.h"
#include "sandbox/DemoScene.h"
#include "sandbox/RenderDemo.h"
#include "sandbox/StreamingDemo.h"
#include "sandbox/UiDemo.h"

namespace orb::sandbox {

void registerAll(Scene& scene, bool verbose) {
  registerDemoScene(scene);
  registerRenderDemo();
  registerUiDemo();
  registerStreamingDemo();
  setStreamingDemoVerbose(verbose);
  std::vector<std::string> shown = content::bodyTemplateNames();
  for (const std::string& name : content::bodyPartNames())
    shown.push_back(name);
  registerBodyGallery(shown);
}

}  // namespace orb::sandbox
