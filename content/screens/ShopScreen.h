#pragma once
// The shop screen ("Shop", the shop's own object, over the main menu): the title, the coin
// balance, a turning preview of the focused or selected character, the grid of the catalogue's
// characters in a scroll view (touch drag, mouse wheel, and the keyboard or gamepad focus, which
// scrolls its item into view), a close button back to the menu and a notice line for what went
// wrong. The item template ("Shop/Item") is built once with the templates.
//
// Object names: Shop, ShopPanel, ShopTitle, ShopCoinsText, ShopPreview, ShopPreviewName,
// ShopPreviewState, ShopScroll, ShopGrid, ShopCloseButton, ShopNotice (ShopNoticeText); the items
// ShopItem<i> with ShopSelect<i>, ShopBuy<i> and ShopPrice<i> (i the character's index).
#include <memory>

#include "content/assets/ShopAssets.h"
#include "content/screens/ScreenKit.h"
#include "engine/scene/Behaviour.h"
#include "shop/Shop.h"

namespace orb {
class MenuNavigation;
class Texture;
class ScrollRect;
}  // namespace orb

namespace orb::content {

inline constexpr const char* kShopItemTemplate = "Shop/Item";

// The screen's live parts: the preview turns the character under the focus (else the selected
// one) and the grid follows the focus. The preview's picture is drawn only while the engine
// draws (RenderSystem::drawsNow); its name and state lines are kept either way.
class ShopView : public Behaviour {
  ORB_COMPONENT(ShopView)
 public:
  void Update() override;

  Ref<Shop> shop;
  Ref<MenuNavigation> navigation;  // may be empty (no keyboard focus)
  Ref<ScrollRect> scroll;
  Ref<Image> preview;
  Ref<Text> previewName;
  Ref<Text> previewState;
  float turnSpeed = 40.0f;  // degrees per second
  int pictureSize = 240;    // texels

  // The character the preview shows; -1 before the first frame.
  int shownCharacter() const { return shown_; }

 private:
  void showCharacter(int index);
  void redraw();
  void reveal(int index);

  int shown_ = -1;
  int revealed_ = -1;
  float angle_ = 0.0f;
  float sinceDraw_ = 0.0f;
  std::shared_ptr<Texture> texture_;
};

// Loads assets/shop.json and builds the item template; once per program, with the templates.
void registerShop(Scene& scene);
const ShopSettings& shopSettings();

// Builds the screen (inactive) over `catalogue`, which the shop sorts in place. With a
// controller, the menu's "ShopButton" opens it, the controller's `shop` and `totalCoinShop` are
// the screen and its balance, and the shop's first balance label is the menu's.
Shop& buildShopScreen(Scene& s, const ScreenContext& ctx, std::shared_ptr<CharactersList> catalogue,
                      GeneralGameControl* ctrl);
// The shop as the topmost keyboard screen while it is open; Escape / gamepad B closes it.
void addShopNavigation(MenuNavigation& nav, Shop& shop);

}  // namespace orb::content
