/*
 * Builds the shop screen and runs its live preview. registerShop loads the settings and registers
 * the item template; buildShopScreen then copies those settings into the Shop, creates the header,
 * preview, grid and notice, and links them to the controller. addShopNavigation adds focus
 * handling afterwards. Each frame ShopView picks the focused character, or else the selected one,
 * scrolls a newly focused item into view and redraws the turning model into one reused texture.
 */
#include "content/screens/ShopScreen.h"

#include <algorithm>

#include "content/art/CharacterPicture.h"
#include "content/assets/AssetFields.h"
#include "engine/frame/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GeneralGameControl.h"
#include "game/MenuNavigation.h"

namespace orb::content {

using namespace palette;

namespace {

// Filled by registerShop and read by buildGrid and buildShopScreen, so registration has to come
// first; until then it holds its default values.
ShopSettings gShop;

// Caps the timed redraws of the turning model; the angle itself still advances every frame.
constexpr float kPreviewFps = 30.0f;
// The grid's viewport: from under the preview down to the bottom of the panel.
constexpr float kGridTop = 760.0f;
constexpr float kRevealMargin = 16.0f;

constexpr Color kCard{0.09f, 0.11f, 0.24f, 1.0f};
constexpr Color kCardLocked{0.05f, 0.06f, 0.13f, 1.0f};
constexpr Color kNoticeFill{0.45f, 0.08f, 0.10f, 0.94f};

// A card: an edge of `edge` round a body of `body`.
GameObject& card(Scene& s, GameObject& item, const char* name, Color edge, Color body,
                 float inset) {
  // The inner radius is the outer one less the inset, which keeps the rim evenly wide round the
  // corners: an inset of 7 gives 34 outside and 27 inside.
  GameObject& mask = fill(s, item, name);
  mask.add<Image>(edge, 34.0f).raycastTarget = false;
  GameObject& inner = fill(s, mask, "Body");
  inner.get<RectTransform>()->stretch(inset, inset, inset, inset);
  inner.add<Image>(body, 34.0f - inset).raycastTarget = false;
  return mask;
}

// A pill at the bottom of a card with a word on it (drawn only; the card's buttons take presses).
void badge(Scene& s, GameObject& mask, const char* text, Color fillColour, Color ink,
           const Vector2& itemSize) {
  // Same place and size as the buy button of the item template, so a badge stands where the price
  // would be on a card that is not owned.
  GameObject& pill = rect(s, mask, "Badge", kBottomCentre, {0, 22}, {itemSize.x - 60.0f, 84});
  pill.add<Image>(fillColour, 42.0f).raycastTarget = false;
  label(s, pill, "Text", text, 40, ink);
}

// The item's children in the shop's order: 0 selected mask, 1 owned mask, 2 not-owned mask,
// 3 the name, 4 the picture holder, 5 the select button, 6 the buy button with its price.
GameObject& buildItemTemplate(Scene& scene, const Vector2& size) {
  GameObject& item = scene.createTemplate("ShopItem");
  item.add<RectTransform>().place(kCentre, {0, 0}, size);

  GameObject& selected = card(scene, item, "SelectedMask", kGold, kCard, 7.0f);
  badge(scene, selected, "SELECTED", kGold, kSlateDeep, size);
  GameObject& owned = card(scene, item, "OwnedMask", kPanelEdge, kCard, 4.0f);
  badge(scene, owned, "SELECT", kBlue, kInk, size);
  card(scene, item, "NotOwnedMask", kSlate, kCardLocked, 4.0f);
  // Relies on the three masks being the first children created. Anything added to the item before
  // them would shift the indices and be hidden in their place.
  for (int k = 0; k < 3; ++k)
    item.child(static_cast<size_t>(k)).setActive(false);

  GameObject& name = rect(scene, item, "Name", kTopCentre, {0, -18}, {size.x - 24.0f, 56});
  label(scene, name, "Text", "", 40, kInk).wrap = false;

  GameObject& holder =
      rect(scene, item, "Picture", kCentre, {0, 22}, {size.x - 70.0f, size.x - 70.0f});
  Image& picture = fill(scene, holder, "Image").add<Image>(Color{1, 1, 1, 1});
  picture.preserveAspect = true;
  picture.raycastTarget = false;

  // The whole card selects: a touch anywhere on an owned character picks it.
  GameObject& select = fill(scene, item, "SelectButton");
  // Fully transparent but still a raycast target, unlike the card's other pictures: it gives the
  // button its touch area. It is created before the buy button, which therefore lies over it.
  select.add<Image>(Color{1, 1, 1, 0});
  select.add<Button>();

  Button& buy = button(scene, item, "BuyButton", "", kBottomCentre, {0, 22}, {size.x - 60.0f, 84},
                       ButtonStyle::Primary, 44);
  // With an empty caption button() makes no label, which leaves room for the coin and the price.
  // The lookup is dereferenced unchecked and depends on button() naming its child "Face".
  GameObject& face = *buy.gameObject().findChild("Face");
  coinMark(scene, face, "Coin", {0.0f, 0.5f}, {22, 0}, 46);
  GameObject& price = fill(scene, face, "Price");
  // The coin starts at 22 and is 46 wide, so it ends at 68; the price begins at 70.
  price.get<RectTransform>()->stretch(70, 0, 10, 0);
  label(scene, price, "Text", "0", 44, kInk).wrap = false;
  return item;
}

void buildHeader(Scene& s, GameObject& body, Shop& shop, const ScreenContext& ctx) {
  GameObject& title = rect(s, body, "ShopTitle", kTopCentre, {0, -40}, {600, 130});
  shadowedLabel(s, title, "Text", "SHOP", 110, kInk);

  Button& close = button(s, body, "ShopCloseButton", "\u2715", {1.0f, 1.0f}, {-34, -40}, {130, 130},
                         ButtonStyle::Quiet, 64);
  onPress(close, ctx, [sh = Ref<Shop>(shop)] {
    if (Shop* p = sh.get()) p->CloseShop();
  });

  // Left to right inside the 460 wide well: the coin covers 40 to 110 and the number 130 to 440,
  // since a rectangle's pivot sits on its anchor.
  GameObject& well = rect(s, body, "ShopBalance", kTopCentre, {0, -190}, {460, 108});
  well.add<Image>(kWell, 40.0f).raycastTarget = false;
  coinMark(s, well, "Coin", {0.0f, 0.5f}, {40, 0}, 70);
  GameObject& value = rect(s, well, "Value", {0.0f, 0.5f}, {130, 0}, {310, 90});
  Text& coins = label(s, value, "ShopCoinsText", "0", 76, kGold, TextAnchor::MiddleLeft);
  coins.wrap = false;
  // buildShopScreen passes this same text on to the controller, so the header must be built before
  // that step.
  shop.totalCoinShop = coins;
}

void buildPreview(Scene& s, GameObject& body, ShopView& view) {
  // Spans 318 to 738 below the top of the body, between the balance well, which ends at 298, and
  // the grid view, which starts at 760. Changing one height means moving its neighbours.
  GameObject& area = rect(s, body, "ShopPreview", kTopCentre, {0, -318}, {1000, 420});
  GameObject& stage = rect(s, area, "Stage", {0.0f, 0.5f}, {40, 0}, {400, 400});
  Image& picture = fill(s, stage, "Picture").add<Image>(Color{1, 1, 1, 1});
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  view.preview = picture;
  GameObject& name = rect(s, area, "ShopPreviewName", {1.0f, 0.5f}, {-30, 60}, {520, 110});
  view.previewName = label(s, name, "Text", "", 84, kInk, TextAnchor::MiddleLeft);
  GameObject& state = rect(s, area, "ShopPreviewState", {1.0f, 0.5f}, {-30, -50}, {520, 80});
  view.previewState =
      label(s, state, "Text", "", 46, kMuted, TextAnchor::MiddleLeft, FontStyle::Normal);
}

void buildGrid(Scene& s, GameObject& body, Shop& shop, ShopView& view) {
  GameObject& viewport = fill(s, body, "ShopScroll");
  // Insets again run left, bottom, right, top, so the view grows with the panel's height while its
  // top stays put.
  viewport.get<RectTransform>()->stretch(16, 24, 16, kGridTop);
  viewport.add<Image>(kWell, 40.0f);  // the empty parts of the view take drags too
  view.scroll = viewport.add<ScrollRect>();
  // Pinned to the view's top centre about its middle: the grid's anchored position is the
  // centre's offset from the top, and the view clamps it so the top row starts at the top.
  GameObject& grid = rect(s, viewport, "ShopGrid", kTopCentre, {0, 0}, {gShop.minScrollWidth, 0});
  grid.get<RectTransform>()->pivot = {0.5f, 0.5f};
  shop.charactersGroup = grid.get<RectTransform>();
}

void buildNotice(Scene& s, GameObject& body, Shop& shop) {
  GameObject& box = rect(s, body, "ShopNotice", kBottomCentre, {0, 60}, {920, 110});
  box.add<Image>(kNoticeFill, 40.0f).raycastTarget = false;
  shop.notice =
      label(s, box, "ShopNoticeText", "", 42, kInk, TextAnchor::MiddleCenter, FontStyle::Normal);
  // The box and its text are kept separately: the text carries the message, the box is what gets
  // shown and hidden. It starts hidden.
  shop.noticeBox = box.ref();
  box.setActive(false);
}

}  // namespace

// ---- the live parts ----------------------------------------------------------------------------

void ShopView::Update() {
  Shop* s = shop.get();
  // showCharacter and redraw use the character list without checking it, so this test guards them
  // as well.
  if (!s || !s->charactersList) return;
  const MenuNavigation* nav = navigation.get();
  const int focused = nav ? s->characterOf(nav->focused()) : -1;
  // Scrolls only when the focus moves to another item; doing it every frame would pull the grid
  // back while the player drags it. Losing the focus stores -1, so coming back to the same item
  // reveals it again.
  if (focused >= 0 && focused != revealed_) reveal(focused);
  revealed_ = focused;
  const int index = focused >= 0 ? focused : s->selectedCharacter();
  if (index != shown_) showCharacter(index);

  // Unscaled time keeps the model turning whatever the game's time scale is.
  const float dt = Engine::current().time.unscaledDeltaTime;
  angle_ += turnSpeed * dt;
  sinceDraw_ += dt;
  if (sinceDraw_ >= 1.0f / kPreviewFps) redraw();
  // Refreshed every frame and not only on a change of character, because buying or selecting
  // alters the state while the index stays the same.
  if (Text* state = previewState.get(); state && s->charactersPersistance && shown_ >= 0) {
    const auto& list = s->charactersList->charactersData;
    switch (s->charactersPersistance->GetIndexInfo(shown_)) {
      case CharactersData::kSelected:
        state->text = "Your meteor";
        break;
      case CharactersData::kOwned:
        state->text = "Owned: tap to fly it";
        break;
      default:
        state->text = static_cast<size_t>(shown_) < list.size()
                          ? std::to_string(list[static_cast<size_t>(shown_)].price) + " coins"
                          : "";
        break;
    }
  }
}

void ShopView::showCharacter(int index) {
  // Stored before the range check, so a bad index is not tried again each frame. The old name and
  // picture then stay, while the state line becomes empty unless the index counts as selected or
  // owned.
  shown_ = index;
  const auto& list = shop->charactersList->charactersData;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  if (Text* name = previewName.get()) name->text = list[static_cast<size_t>(index)].name;
  // Draws at once, without waiting for the frame cap, so the picture changes together with the
  // name.
  redraw();
}

void ShopView::redraw() {
  // Nobody sees the picture while nothing is drawn (headless): it is drawn on the first frame
  // that draws again, turned as far as it would be by then.
  if (!RenderSystem::drawsNow()) return;
  // Reset before the checks below, so a character that cannot be drawn is retried at the capped
  // rate and not every frame.
  sinceDraw_ = 0.0f;
  Image* image = preview.get();
  const Shop* s = shop.get();
  if (!image || !s || shown_ < 0 ||
      static_cast<size_t>(shown_) >= s->charactersList->charactersData.size())
    return;
  const CharacterData& c = s->charactersList->charactersData[static_cast<size_t>(shown_)];
  const GameObject* model = c.meteoriteTemplate.get();
  const MeshRenderer* renderer = model ? model->getInChildren<MeshRenderer>() : nullptr;
  // A character without a model or mesh shows its still picture instead, and does not turn.
  if (!renderer || !renderer->mesh) {
    image->sprite = c.img;
    return;
  }
  // The character's own material is used only when the override flag is set and a material is
  // present; otherwise the mesh keeps the renderer's shared one.
  const Material& material =
      c.overwriteMaterial && c.material ? *c.material : *renderer->sharedMaterial();
  const std::optional<Color> glow = c.meteorParticlesColor.empty()
                                        ? std::nullopt
                                        : std::optional<Color>(c.meteorParticlesColor.front());
  // Turning about the screen's vertical, tipped towards the viewer as the still pictures are.
  const Quaternion turn = euler(-20.0f, 0.0f, 0.0f) * euler(0.0f, angle_, 0.0f);
  std::vector<std::uint8_t> pixels =
      drawCharacterPixels(*renderer->mesh, material, glow, pictureSize, turn);
  // The first draw creates the texture and later ones only replace its pixels. The size is
  // pictureSize in both cases, so the new pixels always fit.
  if (!texture_) {
    texture_ = std::make_shared<Texture>(pictureSize, pictureSize, TextureFormat::Rgba8,
                                         std::move(pixels));
  } else {
    texture_->setPixels(std::move(pixels));
  }
  // Set on every draw, because a character without a mesh may have put its still picture here in
  // between.
  image->sprite = Sprite::whole(texture_);
}

// Scrolls the grid just far enough that the item stands whole inside the view.
void ShopView::reveal(int index) {
  Shop* s = shop.get();
  ScrollRect* view = scroll.get();
  GameObject* item = s ? s->item(index) : nullptr;
  RectTransform* content = view ? view->content() : nullptr;
  const RectTransform* viewRect = view ? view->gameObject().get<RectTransform>() : nullptr;
  const RectTransform* itemRect = item ? item->get<RectTransform>() : nullptr;
  if (!content || !viewRect || !itemRect) return;
  const float viewHeight = viewRect->rectSize().y;
  if (viewHeight <= 0.0f) return;  // not laid out yet
  Vector2 p = content->anchoredPosition();
  // Offsets from the view's top (down is negative).
  const float top = p.y + itemRect->anchoredPosition().y + itemRect->sizeDelta.y * 0.5f;
  const float bottom = top - itemRect->sizeDelta.y;
  // An item whose top is at 50 moves the content down by 66, which puts its top at -16. This test
  // comes first, so an item too tall for the view is lined up by its top.
  if (top > -kRevealMargin) {
    p.y -= top + kRevealMargin;
  } else if (bottom < -viewHeight + kRevealMargin) {
    // With a view 1000 high, content at -600 and an item 200 high at -450, the top is -950 and the
    // bottom -1150. The content moves up by 166 to -434, and the bottom lands on -984, 16 inside
    // the view.
    p.y += -viewHeight + kRevealMargin - bottom;
  } else {
    return;
  }
  // Ends any scrolling still under way first, as it could carry the content on from the new
  // position.
  view->stopMovement();
  content->setAnchoredPosition(p);
}

// ---- building ----------------------------------------------------------------------------------

void registerShop(Scene& scene) {
  // The settings must be loaded before the next line, which sizes the template from them. Both
  // must be done before buildShopScreen, which copies the settings and looks the template up.
  gShop = loadShopSettings(assetPath("shop.json"));
  scene.registerTemplate(kShopItemTemplate, buildItemTemplate(scene, gShop.itemSize));
}

const ShopSettings& shopSettings() {
  return gShop;
}

Shop& buildShopScreen(Scene& s, const ScreenContext& ctx, std::shared_ptr<CharactersList> catalogue,
                      GeneralGameControl* ctrl) {
  // Order 20 puts the shop beneath the pause menu's canvas, which uses 30.
  GameObject& root = canvas(s, "Shop", 20);
  root.setActive(false);  // opened by the menu's Shop button
  Shop& shop = root.add<Shop>();
  shop.charactersList = std::move(catalogue);
  shop.columns = gShop.columns;
  shop.xPadding = gShop.xPadding;
  shop.yPadding = gShop.yPadding;
  shop.upMargin = gShop.upMargin;
  shop.itemHeight = gShop.itemHeight;
  shop.minScrollHeight = gShop.minScrollHeight;
  shop.minScrollWidth = gShop.minScrollWidth;
  shop.noticeSeconds = gShop.noticeSeconds;
  shop.shakeSeconds = gShop.shakeSeconds;
  shop.shakeDistance = gShop.shakeDistance;
  // If registerShop has not run, no template is found and storeItem stays unset.
  if (GameObject* t = s.findTemplate(kShopItemTemplate)) shop.storeItem = t->ref();
  auto& view = root.add<ShopView>();
  view.shop = shop;
  view.turnSpeed = gShop.previewTurnSpeed;

  dim(s, root);
  // The panel keeps its portrait width on a wide screen and spans the height.
  GameObject& store = s.create("ShopPanel", root);
  auto& frame = store.add<RectTransform>();
  frame.anchorMin = {0.5f, 0.0f};
  frame.anchorMax = {0.5f, 1.0f};
  // The anchors meet horizontally, so 1048 is the real width. Vertically they span the canvas, so
  // -48 is taken off its height: 1920 gives a panel 1872 high.
  frame.sizeDelta = {1048.0f, -48.0f};
  store.add<Image>(kPanelEdge, 58.0f);
  GameObject& body = fill(s, store, "Body");
  body.get<RectTransform>()->stretch(5, 5, 5, 5);
  body.add<Image>(kPanel, 54.0f);
  shop.store = store.ref();
  // The panel has its own switch besides the root's, so both have to be active before the shop's
  // content shows.
  store.setActive(false);

  buildHeader(s, body, shop, ctx);
  buildPreview(s, body, view);
  buildGrid(s, body, shop, view);
  buildNotice(s, body, shop);

  // Without a controller the screen is still built, but it has no coin source and no button that
  // opens it.
  if (ctrl) {
    shop.ggCtrl = *ctrl;
    shop.totalCoins = ctrl->totalCoins;
    ctrl->shop = root.ref();
    ctrl->totalCoinShop = shop.totalCoinShop;
    // Found by name at this moment, so the menu has to exist already; if it does not, the opening
    // press is silently left unwired.
    if (GameObject* open = s.find("ShopButton")) {
      if (Button* b = open->get<Button>()) {
        onPress(*b, ctx, [sh = Ref<Shop>(shop)] {
          if (Shop* p = sh.get()) p->OpenStore();
        });
      }
    }
  }
  return shop;
}

void addShopNavigation(MenuNavigation& nav, Shop& shop) {
  // Goes in ahead of the layers already listed, so calls that add layers depend on their order.
  nav.layers.insert(nav.layers.begin(),
                    MenuNavigation::Layer{shop.gameObject().ref(), [sh = Ref<Shop>(shop)] {
                                            if (Shop* p = sh.get()) p->CloseShop();
                                          }});
  // From here on the preview follows the focus; without a navigation it stays on the selected
  // character.
  if (ShopView* view = shop.gameObject().get<ShopView>()) view->navigation = nav;
}

}  // namespace orb::content
