/*
 * Builds the loss menu and, on a canvas of its own, the two reward claims, then hands both to the
 * controller. The labels, the banner and the reason lines go to the LostMenu component instead. An
 * advertisement button asks the ad manager for an advertisement by name; a claim's button calls
 * the controller method that gives the reward. The menu and both claims start inactive, so
 * building them shows nothing.
 */
#include "content/screens/LostMenuScreen.h"

#include "ads/AdManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GeneralGameControl.h"
#include "game/LostMenu.h"

namespace orb::content {

using namespace palette;

namespace {

// An advertisement button with the line under it that says why it is greyed out.
Button& adButton(Scene& s, GameObject& body, const char* name, const char* caption,
                 const char* adName, float y, const ScreenContext& ctx, Ref<Text>& reason) {
  Button& b =
      button(s, body, name, caption, kTopCentre, {0, y}, {700, 140}, ButtonStyle::Primary, 52);
  // Interactable only while the ad manager holds the advertisement loaded (the loss routine).
  onPress(b, ctx, [c = ctx.ctrl, ad = std::string(adName)] {
    // Controller and ad manager are looked up at the press, not while building, so a manager
    // assigned later is still found. If either is absent the press does nothing.
    const GeneralGameControl* g = c.get();
    if (AdManager* ads = g ? g->adManager.get() : nullptr) ads->ShowRewardedAd(ad);
  });
  GameObject& line = rect(s, body, "Reason", kTopCentre, {0, y - 150}, {700, 56});
  reason = label(s, line, "Text", "", 38, kMuted, TextAnchor::MiddleCenter, FontStyle::Normal);
  return b;
}

// A claim: the game dimmed, a short word on the reward, and the button that takes it.
GameObject& claim(Scene& s, GameObject& layer, const char* name, const char* title,
                  const char* buttonName, const char* caption, const ScreenContext& ctx,
                  void (GeneralGameControl::*take)()) {
  // The root fills the claims canvas and carries both the dimming and the panel, so switching this
  // one object shows or hides the whole claim.
  GameObject& root = fill(s, layer, name);
  dim(s, root);
  GameObject& body = panel(s, root, "Panel", kCentre, {0, 0}, {820, 560});
  GameObject& heading = rect(s, body, "Title", kTopCentre, {0, -70}, {740, 110});
  label(s, heading, "Text", title, 80, kGold);
  Button& b = button(s, body, buttonName, caption, kTopCentre, {0, -280}, {680, 170},
                     ButtonStyle::Primary, 64);
  // `take` is a pointer to a controller method, which lets one builder serve both rewards:
  // ExtraLife for one claim, GiveDoubleCoins for the other.
  onPress(b, ctx, [c = ctx.ctrl, take] {
    if (GeneralGameControl* g = c.get()) (g->*take)();
  });
  root.setActive(false);
  return root;
}

}  // namespace

GameObject& buildLostMenu(Scene& s, GeneralGameControl& ctrl, const ScreenContext& ctx) {
  GameObject& menu = canvas(s, "LostMenu", 25);
  LostMenu& lost = menu.add<LostMenu>();
  lost.gameControl = ctrl;
  dim(s, menu);
  GameObject& body = panel(s, menu, "Panel", kCentre, {0, 0}, {860, 1380});
  lost.titleLabel = label(s, rect(s, body, "Title", kTopCentre, {0, -60}, {780, 120}), "LostTitle",
                          "DESTROYED", 92, kDanger);

  // The banner has a place of its own, from -185 to -259, above the score caption at -280, so
  // showing or hiding it moves nothing else.
  GameObject& banner = rect(s, body, "NewBest", kTopCentre, {0, -185}, {520, 74});
  banner.add<Image>(kGoldDeep, 37.0f).raycastTarget = false;
  label(s, banner, "Text", "NEW BEST!", 48, kInk);
  lost.newBest = banner.ref();

  label(s, rect(s, body, "ScoreCaption", kTopCentre, {0, -280}, {600, 50}), "Text", "SCORE", 38,
        kMuted);
  lost.scoreLabel = label(s, rect(s, body, "Score", kTopCentre, {0, -320}, {700, 150}),
                          "LostScoreText", "0", 130, kInk);
  GameObject& coins = rect(s, body, "Coins", kTopCentre, {0, -480}, {360, 90});
  coinMark(s, coins, "Coin", {0, 0.5f}, {20, 0}, 72);
  lost.coinsLabel = label(s, rect(s, coins, "Count", {0, 0.5f}, {110, 0}, {240, 90}), "CoinsText",
                          "0", 64, kGold, TextAnchor::MiddleLeft);
  lost.bestLabel = label(s, rect(s, body, "Best", kTopCentre, {0, -580}, {700, 60}), "BestText",
                         "Best 0", 44, kMuted, TextAnchor::MiddleCenter, FontStyle::Normal);

  // "ExtraLife" is the name passed to ShowRewardedAd as it stands, and "DoubleCoins" likewise
  // below. Changing one here without its counterpart in the ad manager would break the request.
  Button& extra = adButton(s, body, "ExtraLifeAdButton", "EXTRA LIFE  \u25B6 AD", "ExtraLife", -670,
                           ctx, lost.extraLifeReason);
  Button& twice = adButton(s, body, "DoubleCoinsAdButton", "DOUBLE COINS  \u25B6 AD", "DoubleCoins",
                           -900, ctx, lost.doubleCoinsReason);

  const Ref<GeneralGameControl> c(ctrl);
  // Centres at -185 and 185 with a width of 350 leave 20 units between the two buttons.
  Button& restart = button(s, body, "LostRestartButton", "RESTART", kTopCentre, {-185, -1180},
                           {350, 140}, ButtonStyle::Secondary, 56);
  onPress(restart, ctx, [c] { c->RestartGame(); });
  Button& toMenu = button(s, body, "LostMenuButton", "MENU", kTopCentre, {185, -1180}, {350, 140},
                          ButtonStyle::Quiet, 56);
  onPress(toMenu, ctx, [c] { c->GoToMenu(); });

  // The claims have their own canvas because they appear in place of the loss menu: as children of
  // that menu they would vanish with it. Order 26 puts them above the menu's 25.
  GameObject& claims = canvas(s, "RewardClaims", 26);
  ctrl.receiveExtraLifeBtn =
      claim(s, claims, "ExtraLifeClaim", "EXTRA LIFE EARNED", "ClaimExtraLifeButton", "CONTINUE",
            ctx, &GeneralGameControl::ExtraLife)
          .ref();
  ctrl.receiveDoubleCoinsBtn =
      claim(s, claims, "DoubleCoinsClaim", "COINS DOUBLED", "ClaimDoubleCoinsButton", "COLLECT",
            ctx, &GeneralGameControl::GiveDoubleCoins)
          .ref();

  // This hides the loss menu alone. The claims canvas stays active, and each claim's root was
  // already switched off by its builder.
  menu.setActive(false);
  ctrl.onDeadMenu = menu.ref();
  ctrl.showExtraLifeAdBtn = extra.gameObject().ref();
  ctrl.doubleCoinsAdBtn = twice.gameObject().ref();
  return menu;
}

}  // namespace orb::content
