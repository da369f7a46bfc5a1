/*
 * Runs the character shop: opening it sorts the catalogue, loads which characters are owned, and
 * rebuilds the grid. Everything rests on one shared index: a character's place in the sorted
 * catalogue is also its place in the saved list and among the grid's children. Button listeners
 * lead to SelectButton and BuyButton, which keep the list in memory, its file and the items' looks
 * in step. Update drives the timed feedback, a shaking item and a notice that hides itself.
 */
#include "shop/Shop.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameEvents.h"
#include "game/GeneralGameControl.h"
#include "game/SoundControl.h"
#include "player/PlayerMove.h"
#include "save/SaveSystem.h"

namespace orb {

namespace {

// Parts of an item are addressed by child position. An index outside the children does nothing, so
// a template may lack a part.
void setActive(GameObject& parent, std::int32_t index, bool active) {
  if (index >= 0 && static_cast<size_t>(index) < parent.childCount()) {
    parent.child(static_cast<size_t>(index)).setActive(active);
  }
}

GameObject* childAt(GameObject& parent, std::int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= parent.childCount()) return nullptr;
  return &parent.child(static_cast<size_t>(index));
}

// A decimal integer and nothing else; none for anything else (an empty label, a stray sign).
std::optional<std::int32_t> parseDecimal(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and stops at the first character that is not a digit, so "120 "
  // leaves at short of end and is refused; a number too large for 32 bits comes back as an error.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// ---- opening and closing -----------------------------------------------------------------------

void Shop::OpenStore() {
  // The old notice goes first, because the loading below may raise a new one that has to stay
  // visible.
  noticeLeft_ = 0.0f;
  if (GameObject* box = noticeBox.get()) box->setActive(false);
  // Must precede the loading and the grid, since saved indices are positions in price order.
  SortCharactersList();
  gameObject().setActive(true);
  if (GameObject* s = store.get()) s->setActive(true);

  const std::int32_t length =
      charactersList ? static_cast<std::int32_t>(charactersList->charactersData.size()) : 0;
  auto read = SaveSystem::LoadDataOrSetAside<CharactersData>(kCharactersFile);
  // Set before anything below saves: saveCharacters checks it and then leaves the unreadable file
  // alone.
  charactersUnreadable_ = !read.mayWrite();
  if (read.record) {
    charactersPersistance = std::move(read.record);
    // The catalogue has grown or shrunk since the file was written; the list is fitted to it and
    // saved at once.
    if (charactersPersistance->GetCharactersLength() != length) {
      charactersPersistance->UpdateCharactersList(length);
      saveCharacters("Your characters could not be saved");
    }
  } else {
    Log::line("generando characters data");
    InitializeCharacterData();
    // Comes after InitializeCharacterData, whose own save has just failed with a more general
    // notice, which this one replaces.
    if (charactersUnreadable_) say("Your characters could not be read; nothing will be saved");
  }
  UpdateCoinsText();
  // Needs charactersPersistance, which both branches above have filled.
  GenerateProducts();
}

void Shop::CloseShop() {
  if (GameObject* s = store.get()) s->setActive(false);
  gameObject().setActive(false);
  UpdateCoinsText();
}

void Shop::SortCharactersList() {
  if (!charactersList) return;
  std::vector<CharacterData>& list = charactersList->charactersData;
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      // The strict comparison leaves a list already in ascending order untouched, equal prices
      // included. In an unsorted list equal prices may change places: 5a, 5b, 1 becomes 1, 5b, 5a.
      if (list[j].price < list[i].price) std::swap(list[i], list[j]);
    }
  }
}

void Shop::UpdateCoinsText() {
  const std::optional<PlayerData> stored = storedPlayer();
  // Without a stored record the labels show 0.
  const std::string coins = std::to_string(stored ? stored->getCoins() : 0);
  Text* menuLabel = totalCoins.get();
  if (menuLabel) menuLabel->text = coins;
  if (Text* shopLabel = totalCoinShop.get()) shopLabel->text = menuLabel ? menuLabel->text : coins;
}

void Shop::InitializeCharacterData() {
  const size_t n = charactersList ? charactersList->charactersData.size() : 0;
  // A new list owns and selects the first character only: three characters give selected, not
  // owned, not owned. An empty catalogue gives an empty list.
  std::vector<std::int32_t> characters(n, CharactersData::kNotOwned);
  if (n > 0) characters[0] = CharactersData::kSelected;
  charactersPersistance = CharactersData(characters);
  characterSelected = 0;
  saveCharacters("Your characters could not be saved");
}

// ---- the grid ----------------------------------------------------------------------------------

void Shop::GenerateProducts() {
  RectTransform* group = charactersGroup.get();
  const GameObject* itemTemplate = storeItem.get();
  // Leaves before DeleteProducts, so an existing grid stays as it is. The test on columns also
  // protects the divisions below.
  if (!group || !itemTemplate || !charactersList || !charactersPersistance || columns <= 0) return;
  const std::int32_t n = static_cast<std::int32_t>(charactersList->charactersData.size());

  // Rounds up: 7 characters in 3 columns make 2 full rows and a third for the last one.
  const std::int32_t rows = n / columns + (n % columns != 0 ? 1 : 0);
  float height = itemHeight * static_cast<float>(rows);
  if (height < minScrollHeight) height = minScrollHeight;
  group->sizeDelta = {minScrollWidth, height};
  // Position of the first item: with a height of 900 and an upMargin of 100 its y is 350, and each
  // further row lies yPadding lower. Starting at -xPadding centres the grid on x = 0 when there
  // are three columns.
  initCoords = {-xPadding, height * 0.5f - upMargin};
  group->setAnchoredPosition({0.0f, -500.0f - height * 0.5f});
  // The old items must be gone before new ones are added, because item() takes a child's position
  // as the character's index.
  DeleteProducts();

  GameObject& parent = group->gameObject();
  Scene& scene = gameObject().scene();
  std::int32_t c = 0, r = 0;
  for (std::int32_t index = 0; index < n; ++index) {
    const Vector3 at{initCoords.x + xPadding * static_cast<float>(c),
                     initCoords.y - yPadding * static_cast<float>(r), 0.0f};
    GameObject& item =
        scene.instantiate(*itemTemplate, at, Quaternion(1, 0, 0, 0), parent, Attach::KeepLocal);
    item.setName(itemName(index));
    const CharacterData& character = charactersList->charactersData[static_cast<size_t>(index)];
    if (GameObject* name = childAt(item, nameIndex)) {
      if (Text* t = name->getInChildren<Text>()) t->text = character.name;
    }
    if (GameObject* holder = childAt(item, imgIndex)) {
      if (Image* picture = holder->getInChildren<Image>()) picture->sprite = character.img;
    }
    if (GameObject* select = childAt(item, selectBtnIndex))
      select->setName(selectButtonName(index));
    if (GameObject* buy = childAt(item, btnIndex)) {
      buy->setName(buyButtonName(index));
      if (Text* price = buy->getInChildren<Text>())
        price->gameObject().setName(priceLabelName(index));
    }

    // The saved state picks both the look and the listeners. A value that is neither selected nor
    // owned is treated as for sale.
    switch (charactersPersistance->GetIndexInfo(index)) {
      case CharactersData::kSelected:
        SetSelectedItem(item);
        bindSelect(item, index);
        break;
      case CharactersData::kOwned:
        SetSelectItem(item);
        bindSelect(item, index);
        break;
      default:
        SetBuyItem(item, index);
        // Hidden until the purchase; BuyButton shows it again.
        setActive(item, selectBtnIndex, false);
        bindBuy(item, index);
        break;
    }
    if (++c == columns) {
      c = 0;
      ++r;
    }
  }
  // Brings characterSelected and PlayerMove::characterIndex in line with the saved choice. As it
  // goes through SelectButton, opening the shop also saves the list and raises "select".
  SelectButton(charactersPersistance->GetSelectedIndex());
}

void Shop::DeleteProducts() {
  RectTransform* group = charactersGroup.get();
  if (!group) return;
  GameObject& parent = group->gameObject();
  const size_t count = parent.childCount();
  // Child 0 is taken each time because the rest move up. The count from before the loop bounds the
  // number of passes.
  for (size_t k = 0; k < count && parent.childCount() > 0; ++k) {
    parent.scene().destroyImmediate(parent.child(0));
  }
  // A running shake belongs to an item that has just been destroyed.
  shake_.reset();
}

GameObject* Shop::item(std::int32_t i) const {
  RectTransform* group = charactersGroup.get();
  return group ? childAt(group->gameObject(), i) : nullptr;
}

std::int32_t Shop::characterOf(const GameObject* object) const {
  const RectTransform* group = charactersGroup.get();
  if (!group) return -1;
  const GameObject* grid = &group->gameObject();
  // Climbs until the object's parent is the grid, then returns that ancestor's place among the
  // children. A price label inside the buy button of the third item gives 2; null, the grid itself
  // and objects outside it give -1.
  for (; object && object->parent(); object = object->parent()) {
    if (object->parent() != grid) continue;
    const auto& items = grid->children();
    for (size_t k = 0; k < items.size(); ++k) {
      if (items[k] == object) return static_cast<std::int32_t>(k);
    }
  }
  return -1;
}

// ---- the item looks ----------------------------------------------------------------------------

void Shop::SetSelectedItem(GameObject& item) {
  // Both owned looks set all three masks, so they can follow any earlier look. They leave the
  // select button to the callers.
  setActive(item, selectedMskIndex, true);
  setActive(item, selectMskIndex, false);
  setActive(item, buyMskIndex, false);
  setActive(item, btnIndex, false);
}

void Shop::SetSelectItem(GameObject& item) {
  setActive(item, selectMskIndex, true);
  setActive(item, selectedMskIndex, false);
  setActive(item, buyMskIndex, false);
  setActive(item, btnIndex, false);
}

void Shop::SetBuyItem(GameObject& item, std::int32_t index) {
  // Sets only its own mask and counts on a fresh copy of the template for the state of the others.
  setActive(item, buyMskIndex, true);
  GameObject* buy = childAt(item, btnIndex);
  Text* label = buy ? buy->getInChildren<Text>() : nullptr;
  if (label && charactersList && index >= 0 &&
      static_cast<size_t>(index) < charactersList->charactersData.size()) {
    // More than display: BuyButton reads the price back from this text, so it must stay a bare
    // number.
    label->text = std::to_string(charactersList->charactersData[static_cast<size_t>(index)].price);
  }
}

// ---- the item buttons --------------------------------------------------------------------------

void Shop::bindSelect(GameObject& item, std::int32_t index) {
  GameObject* select = childAt(item, selectBtnIndex);
  Button* button = select ? select->get<Button>() : nullptr;
  if (!button) return;
  // After a purchase the button still has the click-only listener from bindBuy; keeping it would
  // play the sound twice.
  button->onClick.removeAllListeners();
  // Holds a Ref instead of a plain pointer, so a click after the shop is gone finds null and does
  // nothing.
  button->onClick.addListener([shop = Ref<Shop>(*this), index] {
    if (Shop* s = shop.get()) s->SelectButton(index);
  });
  button->onClick.addListener([shop = Ref<Shop>(*this)] {
    if (Shop* s = shop.get()) s->click();
  });
}

void Shop::bindBuy(GameObject& item, std::int32_t index) {
  GameObject* buy = childAt(item, btnIndex);
  Button* button = buy ? buy->get<Button>() : nullptr;
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener([shop = Ref<Shop>(*this), index] {
    if (Shop* s = shop.get()) {
      s->BuyButton(index);
      s->click();
    }
  });
  // Until bought, the select button only clicks.
  if (GameObject* select = childAt(item, selectBtnIndex)) {
    if (Button* b = select->get<Button>()) {
      b->onClick.removeAllListeners();
      b->onClick.addListener([shop = Ref<Shop>(*this)] {
        if (Shop* s = shop.get()) s->click();
      });
    }
  }
}

void Shop::SelectButton(std::int32_t i) {
  // The previous item is changed first; when the same one is chosen again, the second call puts
  // the selected look back.
  if (GameObject* previous = item(characterSelected)) SetSelectItem(*previous);
  if (GameObject* chosen = item(i)) SetSelectedItem(*chosen);
  characterSelected = i;
  PlayerMove::characterIndex = i;
  if (charactersPersistance) {
    charactersPersistance->SetSelectedIndex(i);
    saveCharacters("Your choice could not be saved");
  }
  GameEvents::raise("select", std::to_string(i));
}

void Shop::BuyButton(std::int32_t i) {
  // Stops a second purchase: a character already owned or selected returns here before any coins
  // are touched.
  if (!charactersPersistance || charactersPersistance->GetIndexInfo(i) != CharactersData::kNotOwned)
    return;
  GameObject* bought = item(i);
  GameObject* buy = bought ? childAt(*bought, btnIndex) : nullptr;
  const Text* label = buy ? buy->getInChildren<Text>() : nullptr;
  const std::optional<std::int32_t> price = label ? parseDecimal(label->text) : std::nullopt;
  if (!price) {
    Log::line("shop: the price of character " + std::to_string(i) + " cannot be read");
    return;
  }
  const std::optional<PlayerData> before = storedPlayer();
  // A missing player record counts as having no coins, so even a price of 0 is refused without
  // one.
  if (!before || before->getCoins() < *price) {
    shake(i);
    say("Not enough coins: " + std::to_string(*price) + " needed, you have " +
        std::to_string(before ? before->getCoins() : 0));
    return;
  }

  // Ownership first: if the balance cannot be written afterwards, the character is taken back;
  // the other order could take the coins and give nothing.
  charactersPersistance->SetIndexInfo(i, CharactersData::kOwned);
  // Passes no notice text because the message below tells the player more.
  if (!saveCharacters(nullptr)) {
    charactersPersistance->SetIndexInfo(i, CharactersData::kNotOwned);
    say("The purchase could not be saved; no coins were taken");
    return;
  }
  // The balance is read again after the characters file was written; if that finds nothing, the
  // amount checked above is used. With 500 coins and a price of 120, 380 are written.
  std::optional<PlayerData> paid = storedPlayer();
  if (!paid) paid = before;
  paid->setCoins(paid->getCoins() - *price);
  // Writing now would replace a file that may still hold the player's progress, so the purchase is
  // undone instead.
  if (GeneralGameControl::playerFileUnreadable) {
    takeBack(i, "player.dta could not be read; it is left as it is");
    return;
  }
  if (const SaveResult<void> saved = SaveSystem::SaveData(*paid, kPlayerFile); !saved) {
    takeBack(i, saved.error());
    return;
  }
  // The written balance carries whatever the controller could not save before.
  GeneralGameControl::unsavedRecord.reset();
  GameEvents::raise("buy", std::to_string(i));

  // GenerateProducts hid this button and gave it only the click sound; now it is shown and can
  // select.
  setActive(*bought, selectBtnIndex, true);
  bindSelect(*bought, i);
  // The new character is selected at once, which saves the list a second time, now with the
  // selection.
  SelectButton(i);
  // Reads the stored record, so it has to follow the write of the new balance.
  UpdateCoinsText();
}

void Shop::takeBack(std::int32_t i, const std::string& why) {
  Log::line("shop: the balance could not be saved (" + why + "); the purchase is undone");
  charactersPersistance->SetIndexInfo(i, CharactersData::kNotOwned);
  if (!saveCharacters(nullptr)) {
    Log::line("shop: character " + std::to_string(i) + " stays owned in " + kCharactersFile);
  }
  say("The purchase could not be saved; no coins were taken");
}

// ---- saving and feedback -----------------------------------------------------------------------

std::optional<PlayerData> Shop::storedPlayer() {
  // A record the controller could not write takes precedence over the file, which lacks its
  // changes.
  if (GeneralGameControl::unsavedRecord) return GeneralGameControl::unsavedRecord;
  // A missing, bad or unreadable file gives no record; a bad one is also set aside by this call.
  return SaveSystem::LoadDataOrSetAside<PlayerData>(kPlayerFile).record;
}

bool Shop::saveCharacters(const char* failureNotice) {
  if (!charactersPersistance) return false;
  // The unreadable case becomes an error without touching the file, so it shares the log line and
  // notice of a failed write.
  const SaveResult<void> saved =
      charactersUnreadable_ ? SaveResult<void>(SaveError{std::string(kCharactersFile) +
                                                         " could not be read; it is left as it is"})
                            : SaveSystem::SaveData(*charactersPersistance, kCharactersFile);
  if (saved) return true;
  Log::line("shop: " + saved.error());
  if (failureNotice) say(failureNotice);
  return false;
}

void Shop::click() {
  GeneralGameControl* ctrl = ggCtrl.get();
  if (SoundControl* sound = ctrl ? ctrl->soundCtrl.get() : nullptr) sound->PlayClickSound();
}

void Shop::say(const std::string& message) {
  Log::line("shop: " + message);
  if (Text* t = notice.get()) t->text = message;
  if (GameObject* box = noticeBox.get()) box->setActive(true);
  // Restarts the full display time, also when a notice is already showing.
  noticeLeft_ = noticeSeconds;
}

void Shop::shake(std::int32_t i) {
  GameObject* target = item(i);
  RectTransform* rect = target ? target->get<RectTransform>() : nullptr;
  if (!rect) return;
  // Puts the item of a running shake back before the new home is read. Otherwise a second shake of
  // the same item, caught at x = 108 with its home at 100, would leave it at 108.
  if (shake_) {
    if (GameObject* previous = shake_->item.get()) {
      if (RectTransform* r = previous->get<RectTransform>()) r->setAnchoredPosition(shake_->home);
    }
  }
  shake_ = Shake{target->ref(), rect->anchoredPosition(), 0.0f};
}

void Shop::stepShake(float dt) {
  if (!shake_) return;
  GameObject* target = shake_->item.get();
  RectTransform* rect = target ? target->get<RectTransform>() : nullptr;
  // The item no longer exists or has no rectangle, so there is nothing to put back.
  if (!rect) {
    shake_.reset();
    return;
  }
  shake_->elapsed += dt;
  // t runs from 0 to 1. The sine below makes three full swings in that time while 1 - t shrinks
  // them: at t = 0.25 the offset is -0.75 * shakeDistance.
  const float t = shake_->elapsed / shakeSeconds;
  if (t >= 1.0f) {
    rect->setAnchoredPosition(shake_->home);
    shake_.reset();
    return;
  }
  // A few quick swings that die away.
  const float offset = shakeDistance * (1.0f - t) * std::sin(t * 6.0f * 3.14159265f);
  // Measured from home, not from the current position, so offsets do not add up over the frames.
  rect->setAnchoredPosition({shake_->home.x + offset, shake_->home.y});
}

void Shop::Update() {
  // Unscaled time keeps the shake and the notice independent of the game's time scale.
  const float dt = Engine::current().time.unscaledDeltaTime;
  stepShake(dt);
  if (noticeLeft_ > 0.0f) {
    noticeLeft_ -= dt;
    GameObject* box = noticeBox.get();
    if (noticeLeft_ <= 0.0f && box) box->setActive(false);
  }
}

}  // namespace orb
