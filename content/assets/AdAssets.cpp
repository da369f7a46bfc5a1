/*
 * Turns the ad settings file into options for the ad manager and the simulated network, then
 * installs that network as the ad service. loadAdAssets reads the file and parseAdAssets checks
 * the values while filling both groups of options. installAds applies the caller's overrides to
 * the result before putting it to use.
 */
#include "content/assets/AdAssets.h"

#include <nlohmann/json.hpp>

#include "content/assets/AssetFields.h"
#include "engine/ads/AdService.h"

namespace orb::content {

namespace {
const char* const kModes[] = {"normal", "instant", "never", "flaky"};

// An ad unit id goes to the network as it stands: printable ASCII, no spaces.
std::string adUnitId(AssetFields& f, const char* key) {
  std::string id = f.string(key);
  if (id.empty() || id.size() > 200) f.fail(key, "must be 1 to 200 characters");
  for (const char c : id) {
    // Bytes of non-ASCII UTF-8 characters are caught whether char is signed (negative, so below
    // the space) or unsigned (above '~').
    if (c <= ' ' || c > '~') f.fail(key, "must be printable ASCII without spaces");
  }
  return id;
}
}  // namespace

AdAssets parseAdAssets(const nlohmann::json& doc, const std::string& file) {
  if (!doc.is_object()) throw AssetLoadError(file + ": must be a JSON object");
  AssetFields f(doc, file, "");
  AdAssets a;
  a.manager.extraLifeCode = adUnitId(f, "extraLifeCode");
  a.manager.doubleCoinsCode = adUnitId(f, "doubleCoinsCode");
  if (a.manager.extraLifeCode == a.manager.doubleCoinsCode) {
    f.fail("doubleCoinsCode", "must differ from extraLifeCode");
  }
  a.network.mode = f.enumeration<AdNetworkMode>("mode", kModes);

  const nlohmann::json& normal = f.object("normal");
  // A second reader for the nested object, given its path so that errors can name the key inside
  // it.
  AssetFields n(normal, file, f.pathOf("normal"));
  a.network.minLoadSeconds = n.number("minLoadSeconds", 0.0f, 600.0f);
  a.network.maxLoadSeconds = n.number("maxLoadSeconds", 0.0f, 600.0f);
  // Equal bounds pass: 2 and 2 leave a single load time.
  if (a.network.maxLoadSeconds < a.network.minLoadSeconds) {
    n.fail("maxLoadSeconds", "must not be below minLoadSeconds");
  }
  a.network.fillRate = n.number("fillRate", 0.0f, 1.0f);
  n.finish();

  a.network.countdownSeconds = f.number("countdownSeconds", 0.0f, 120.0f);
  a.manager.firstRetrySeconds = f.number("firstRetrySeconds", 0.0f, 3600.0f, true);
  a.manager.maxRetrySeconds = f.number("maxRetrySeconds", 0.0f, 3600.0f, true);
  if (a.manager.maxRetrySeconds < a.manager.firstRetrySeconds) {
    f.fail("maxRetrySeconds", "must not be below firstRetrySeconds");
  }
  f.finish();
  return a;
}

AdAssets loadAdAssets(const std::string& path) {
  return parseAdAssets(readJsonFile(path), path);
}

void installAds(std::optional<AdNetworkMode> mode,
                const std::function<void(SimulatedAdNetwork::Options&)>& adjust) {
  AdAssets a = loadAdAssets(assetPath("ads.json"));
  // The file is parsed in full first, so its own mode must be valid even when overridden here.
  // adjust runs last and can change the mode again.
  if (mode) a.network.mode = *mode;
  if (adjust) adjust(a.network);
  // Nothing is installed until loading and adjusting are done, so a file that fails to load leaves
  // the current settings and service in place.
  AdSettings::set(a.manager);
  AdService::install(std::make_shared<SimulatedAdNetwork>(a.network));
}

void uninstallAds() {
  AdService::install(nullptr);
}

}  // namespace orb::content
