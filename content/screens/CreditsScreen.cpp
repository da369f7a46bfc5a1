/*
 * Builds the credits panel from a fixed table, one row per entry, and leaves it hidden under the
 * main menu. The menu's CREDITS button opens it through the controller, while the panel's own
 * close button hides it directly.
 */
#include "content/screens/CreditsScreen.h"

#include <iterator>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GeneralGameControl.h"

namespace orb::content {

using namespace palette;

namespace {

struct Credit {
  const char* what;
  const char* licence;
};

// Everything the shipped game links or shows; the build's test tools are not shipped.
constexpr Credit kCredits[] = {
    {"SDL2 and SDL_mixer", "zlib License"},
    {"Bullet Physics", "zlib License"},
    {"libepoxy", "MIT License"},
    {"OpenGL Mathematics (GLM)", "MIT License"},
    {"JSON for Modern C++", "MIT License"},
    {"stb libraries", "MIT License / public domain"},
    {"Fontconfig", "MIT-style licence"},
    {"DejaVu Sans font", "Bitstream Vera licence"},
};

}  // namespace

GameObject& buildCreditsPanel(Scene& s, GameObject& menu, const ScreenContext& ctx) {
  const auto [root, body, close] =
      menuPanel(s, menu, "CreditsPanel", {940, 1500}, "CREDITS", "CreditsClose");
  // The lambda keeps a Ref to the panel's root because it runs long after this function has
  // returned.
  onPress(close, ctx, [c = Ref<GameObject>(root)] { c->setActive(false); });

  GameObject& made = rect(s, body, "MadeBy", kTopCentre, {0, -190}, {820, 130});
  label(s, made, "Text", "Orbitfall\nA game by the Orbitfall team", 44, kInk,
        TextAnchor::MiddleCenter, FontStyle::Normal)
      .lineSpacing = 1.2f;
  GameObject& built = rect(s, body, "BuiltWith", kTopCentre, {0, -350}, {820, 60});
  label(s, built, "Text", "BUILT WITH", 40, kGold);

  // Rows start at -430 and step by 112, which leaves 12 units between rows 100 tall. The eighth
  // row starts at -430 - 7 * 112 = -1214; a longer table has to be checked against the panel's
  // height of 1500.
  float y = -430;
  for (size_t i = 0; i < std::size(kCredits); ++i, y -= 112) {
    GameObject& row = rect(s, body, "Credit", kTopCentre, {0, y}, {820, 100});
    // Even rows get the lighter fill and odd rows the well colour, to keep neighbours apart; the
    // backgrounds take no touches.
    row.add<Image>(i % 2 ? kWell : Color{0.10f, 0.12f, 0.24f, 0.9f}, 24.0f).raycastTarget = false;
    GameObject& what = rect(s, row, "What", {0, 0.5f}, {30, 0}, {480, 100});
    label(s, what, "Text", kCredits[i].what, 38, kInk, TextAnchor::MiddleLeft, FontStyle::Normal);
    GameObject& licence = rect(s, row, "Licence", {1, 0.5f}, {-30, 0}, {330, 100});
    label(s, licence, "Text", kCredits[i].licence, 32, kMuted, TextAnchor::MiddleRight,
          FontStyle::Normal);
  }
  root.setActive(false);
  return root;
}

}  // namespace orb::content
