#pragma once
// The character shop: a scrolling grid of the catalogue's characters, each item in one of three
// looks by the character's info value in the characters record (selected; owned, with a select
// button; not owned, with a buy button labelled with the price). Buying pays from the saved coin
// balance and makes the character owned and selected; selecting makes it the meteor of the next
// runs. One shop sits on the shop screen's object of every load of "MainScene"; the screen's open
// and close buttons call OpenStore and CloseShop, the item buttons are bound by the shop itself.
//
// The item template's children, in order: the selected mask (0), the owned mask (1), the not-owned
// mask (2), the character's name (3; the looks never touch it), the picture holder (4; the picture
// is the first image in it or below it), the select button (5) and the buy button (6; its price is
// the first text in it or below it). Items are the grid's children in character order.
//
// Saving: a purchase writes the ownership to "characters.dta" first and the reduced balance to
// "player.dta" second; when the balance cannot be written the ownership is taken back, so no
// failure leaves the player poorer without the character. Failed writes and too few coins are
// shown to the player (`notice`, a shake of the item) instead of passing silently.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "save/CharactersData.h"
#include "save/PlayerData.h"
#include "shop/CharactersList.h"

namespace orb {

class GeneralGameControl;
class RectTransform;
class Text;

class Shop : public Behaviour {
  ORB_COMPONENT(Shop)
 public:
  static constexpr const char* kPlayerFile = "player.dta";
  static constexpr const char* kCharactersFile = "characters.dta";

  void Update() override;

  void OpenStore();
  void CloseShop();
  // Ascending price, by exchanges: records of equal price may change places.
  void SortCharactersList();
  void UpdateCoinsText();
  void GenerateProducts();
  void DeleteProducts();
  void InitializeCharacterData();
  void SetSelectedItem(GameObject& item);
  void SetSelectItem(GameObject& item);
  void SetBuyItem(GameObject& item, std::int32_t index);
  void SelectButton(std::int32_t i);
  void BuyButton(std::int32_t i);

  // Design time, in declaration order.
  std::shared_ptr<CharactersList> charactersList;  // shared with the meteor, sorted in place
  std::optional<CharactersData> charactersPersistance;
  std::int32_t columns = 3;
  Ref<GameObject> storeItem;  // template
  Ref<RectTransform> charactersGroup;
  Ref<GameObject> store;
  Ref<Text> totalCoins;
  Ref<Text> totalCoinShop;
  float xPadding = 0.0f;  // canvas units
  float yPadding = 0.0f;
  float upMargin = 0.0f;
  float itemHeight = 0.0f;
  float minScrollHeight = 0.0f;
  float minScrollWidth = 0.0f;
  Vector2 initCoords{-200.0f, 865.0f};
  Ref<GeneralGameControl> ggCtrl;

  // The shop's short messages to the player (a failed save, too few coins): `notice` is the text,
  // `noticeBox` what shows it (hidden when idle).
  Ref<GameObject> noticeBox;
  Ref<Text> notice;
  float noticeSeconds = 2.5f;  // real time
  float shakeSeconds = 0.45f;
  float shakeDistance = 18.0f;  // canvas units

  // Names of the grid's items and of their parts (what automation presses), by character index.
  static std::string itemName(std::int32_t i) { return "ShopItem" + std::to_string(i); }
  static std::string selectButtonName(std::int32_t i) { return "ShopSelect" + std::to_string(i); }
  static std::string buyButtonName(std::int32_t i) { return "ShopBuy" + std::to_string(i); }
  static std::string priceLabelName(std::int32_t i) { return "ShopPrice" + std::to_string(i); }

  std::int32_t selectedCharacter() const { return characterSelected; }
  // The item of character `i` in the grid; null when there is none.
  GameObject* item(std::int32_t i) const;
  // The character whose item holds `object` (the item or anything in it); -1 when none does.
  std::int32_t characterOf(const GameObject* object) const;

 private:
  // "player.dta" as the game sees it (a record the controller could not save stands in for it).
  static std::optional<PlayerData> storedPlayer();
  // Writes the characters record; false (and a notice) when it could not be written.
  bool saveCharacters(const char* failureNotice);
  // Undoes a purchase whose balance could not be written.
  void takeBack(std::int32_t i, const std::string& why);
  void bindSelect(GameObject& item, std::int32_t index);
  void bindBuy(GameObject& item, std::int32_t index);
  void click();
  void say(const std::string& message);
  void shake(std::int32_t i);
  void stepShake(float dt);

  std::int32_t characterSelected = 0;
  std::int32_t btnIndex = 6;
  std::int32_t selectBtnIndex = 5;
  std::int32_t imgIndex = 4;
  std::int32_t selectedMskIndex = 0;
  std::int32_t selectMskIndex = 1;
  std::int32_t buyMskIndex = 2;
  std::int32_t nameIndex = 3;

  // "characters.dta" exists but the system would not let us read it: it may hold the player's
  // characters, so this opening never writes over it.
  bool charactersUnreadable_ = false;
  float noticeLeft_ = 0.0f;
  struct Shake {
    Ref<GameObject> item;
    Vector2 home{0.0f};
    float elapsed = 0.0f;
  };
  std::optional<Shake> shake_;
};

}  // namespace orb
