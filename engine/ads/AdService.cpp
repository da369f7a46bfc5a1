/*
 * Holds the program's one advertising service in a function-local static, built on first use, so
 * install() and current() share one pointer.
 */
#include "engine/ads/AdService.h"

#include <utility>

namespace orb {

namespace {
std::shared_ptr<AdService>& installed() {
  static std::shared_ptr<AdService> service;
  return service;
}
}  // namespace

AdService* AdService::current() {
  return installed().get();
}

std::shared_ptr<AdService> AdService::install(std::shared_ptr<AdService> service) {
  return std::exchange(installed(), std::move(service));
}

}  // namespace orb
