#pragma once
// The rewarded advertisements' settings (assets/ads.json): the two ad unit ids, the local
// network's mode and behaviour, and the back-off of the retries after a failed load. Loading
// checks every field and throws AssetLoadError with the file, the JSON path and the problem.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ads/AdSettings.h"
#include "engine/ads/SimulatedAdNetwork.h"

namespace orb::content {

struct AdAssets {
  AdSettings manager;
  SimulatedAdNetwork::Options network;
};

AdAssets parseAdAssets(const nlohmann::json& doc, const std::string& file);
AdAssets loadAdAssets(const std::string& path);

// Loads assets/ads.json, hands the manager its settings and installs the local network in the
// file's mode or in `mode` when given. `adjust`, when given, may change the network's options
// before it starts (a driven run gives it the frame clock and the run's seed). Throws
// AssetLoadError on a bad file.
void installAds(std::optional<AdNetworkMode> mode,
                const std::function<void(SimulatedAdNetwork::Options&)>& adjust = {});
// Stops the network (its thread) before the program ends.
void uninstallAds();

}  // namespace orb::content
