/*
 * Tries to keep two rewarded advertisements ready and passes what they earn to the game
 * controller. Awake fills the empty static handles through RequestAndLoadRewardedAd, which
 * attaches static handlers before loading. Those handlers only raise atomic flags; Update takes
 * them down with exchange, so a raised flag is acted on once. Its helper mend turns a close into
 * an immediate new request and a failure into a delayed one, while rewards wait in their flags
 * until a controller exists.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdSettings.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "game/GeneralGameControl.h"

namespace orb {

namespace {
const std::string kExtraLife = "ExtraLife";
const std::string kDoubleCoins = "DoubleCoins";

// For the log only: rounds to the nearest second, halves away from zero, so 2.5 gives "3".
std::string wholeSeconds(double s) {
  return std::to_string(static_cast<long long>(std::lround(s)));
}
}  // namespace

std::shared_ptr<RewardedAd> AdManager::extraLifeAd;
std::shared_ptr<RewardedAd> AdManager::doubleCoinAd;
std::atomic<bool> AdManager::giveExtraLife{false};
std::atomic<bool> AdManager::giveDoubleCoins{false};
AdManager::Slot AdManager::extraLifeSlot;
AdManager::Slot AdManager::doubleCoinsSlot;

// The ids are copied here, so a later AdSettings::set does not change them for this manager, while
// mend reads the back-off afresh at each failure.
AdManager::AdManager()
    : doubleCoinsCode(AdSettings::current().doubleCoinsCode),
      extraLifeCode(AdSettings::current().extraLifeCode) {}

void AdManager::resetStatics() {
  extraLifeAd.reset();
  doubleCoinAd.reset();
  giveExtraLife = false;
  giveDoubleCoins = false;
  // Slot holds atomics and so cannot be assigned as a whole; its fields are reset one by one.
  for (Slot* slot : {&extraLifeSlot, &doubleCoinsSlot}) {
    slot->closed = false;
    slot->failed = false;
    slot->failures = 0;
    slot->retryAt = -1.0;
  }
}

void AdManager::Awake() {
  AdService* ads = AdService::current();
  if (!ads) return;  // no network at all: both advertisements stay unavailable
  ads->initialize([] {});
  // A handle already set is kept: it may be ready to show, and if its load failed, mend makes the
  // retry.
  if (!doubleCoinAd) doubleCoinAd = RequestAndLoadRewardedAd(doubleCoinsCode, kDoubleCoins);
  if (!extraLifeAd) extraLifeAd = RequestAndLoadRewardedAd(extraLifeCode, kExtraLife);
}

std::shared_ptr<RewardedAd> AdManager::RequestAndLoadRewardedAd(const std::string& adUnitId,
                                                                const std::string& adName) {
  Log::line("Requesting RewardedAd Ad.");
  AdService* ads = AdService::current();
  if (!ads) return nullptr;
  std::shared_ptr<RewardedAd> ad = ads->createRewardedAd(adUnitId);
  if (adName == kDoubleCoins) {
    ad->onUserEarnedReward(&AdManager::HandleUserEarnedCoins);
    ad->onAdClosed(&AdManager::HandleOnRewardedAdDoubleCoinsClosed);
    ad->onAdFailedToLoad(&AdManager::HandleOnRewardedAdDoubleCoinsFailedToLoad);
  } else if (adName == kExtraLife) {
    ad->onUserEarnedReward(&AdManager::HandleUserEarnedLife);
    ad->onAdClosed(&AdManager::HandleOnRewardedAdExtraLifeClosed);
    ad->onAdFailedToLoad(&AdManager::HandleOnRewardedAdExtraLifeFailedToLoad);
  }
  // Loading starts only after the handlers are attached, so even an immediate failure raises its
  // flag.
  ad->load(CreateAdRequest());
  return ad;
}

AdRequest AdManager::CreateAdRequest() {
  Log::line("Requesting new ad");
  return AdRequest{};
}

bool AdManager::RewardedAdIsLoaded(const std::string& adName) {
  if (adName == kDoubleCoins) return doubleCoinAd && doubleCoinAd->isLoaded();
  if (adName == kExtraLife) return extraLifeAd && extraLifeAd->isLoaded();
  return true;
}

void AdManager::ShowRewardedAd(const std::string& adName) {
  if (adName == kDoubleCoins && doubleCoinAd && doubleCoinAd->isLoaded()) {
    Log::line("entra " + adName);
    doubleCoinAd->show();
  } else if (adName == kExtraLife && extraLifeAd && extraLifeAd->isLoaded()) {
    extraLifeAd->show();
  }
}

void AdManager::HandleUserEarnedLife(const RewardedAd&, const Reward&) {
  giveExtraLife = true;
  Log::line("extra life setted true");
}

void AdManager::HandleUserEarnedCoins(const RewardedAd&, const Reward&) {
  giveDoubleCoins = true;
  Log::line("double coins setted true");
}

// The fresh request is made by the next Update on the logic thread, where the handles live: a
// handler on the network's thread must not replace a handle the logic thread may be reading.
void AdManager::HandleOnRewardedAdExtraLifeClosed(const RewardedAd&, const AdEventArgs&) {
  extraLifeSlot.closed = true;
}

void AdManager::HandleOnRewardedAdDoubleCoinsClosed(const RewardedAd&, const AdEventArgs&) {
  doubleCoinsSlot.closed = true;
}

// The wait is worked out later in mend, because failures and retryAt are plain fields that the
// network's thread must not touch.
void AdManager::HandleOnRewardedAdExtraLifeFailedToLoad(const RewardedAd&, const AdError&) {
  extraLifeSlot.failed = true;
}

void AdManager::HandleOnRewardedAdDoubleCoinsFailedToLoad(const RewardedAd&, const AdError&) {
  doubleCoinsSlot.failed = true;
}

void AdManager::Update() {
  mend(extraLifeSlot, extraLifeAd, extraLifeCode, kExtraLife.c_str());
  mend(doubleCoinsSlot, doubleCoinAd, doubleCoinsCode, kDoubleCoins.c_str());

  // A reward waits for a manager with a controller to take it; earned twice, it is handed once.
  GeneralGameControl* gc = generalGC.get();
  if (!gc) return;
  if (giveExtraLife.exchange(false)) gc->ShowExtraLifeBtn();
  gc = generalGC.get();  // the claim may have changed the scene
  // The controller is tested first: when it is gone, exchange does not run and the reward stays
  // pending.
  if (gc && giveDoubleCoins.exchange(false)) gc->ShowDoubleCoinsBtn();
}

void AdManager::mend(Slot& slot, std::shared_ptr<RewardedAd>& ad, const std::string& adUnitId,
                     const char* adName) {
  if (slot.closed.exchange(false)) {
    ad = RequestAndLoadRewardedAd(adUnitId, adName);  // the closed one is dropped
    slot.failures = 0;
    slot.retryAt = -1.0;
    return;
  }
  // A retry leaves the count alone, so the waits keep growing until a load is seen to succeed.
  if (ad && ad->isLoaded()) slot.failures = 0;
  const double now = Engine::current().time.unscaledTime;
  if (slot.failed.exchange(false)) {
    const AdSettings& settings = AdSettings::current();
    // The count is raised after use, so with 5 and 60 s the waits run 5, 10, 20, 40, then 60 (80
    // capped).
    const double wait = std::min<double>(settings.maxRetrySeconds,
                                         settings.firstRetrySeconds * std::pow(2.0, slot.failures));
    ++slot.failures;
    slot.retryAt = now + wait;
    Log::line(std::string("ads: ") + adName + " failed to load; requesting it again in " +
              wholeSeconds(wait) + " s");
  }
  if (slot.retryAt >= 0.0 && now >= slot.retryAt) {
    // Cleared before the request, so one failure leads to one retry; the next failure sets a new
    // time.
    slot.retryAt = -1.0;
    Log::line(std::string("ads: requesting ") + adName + " again");
    ad = RequestAndLoadRewardedAd(adUnitId, adName);
  }
}

}  // namespace orb
