// The character shop through its real screen, buttons pressed by their object names: opened from
// the main menu of "MainScene" with the shipped catalogue, or on a screen of its own over a
// hand-made catalogue where the catalogue's shape is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/MainScene.h"
#include "content/screens/ShopScreen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/FileIO.h"
#include "engine/frame/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/MenuNavigation.h"
#include "player/PlayerMove.h"
#include "tests/game/GameTestSupport.h"

namespace orb::test {
namespace {

using Info = std::vector<std::int32_t>;

// Writes of files whose name starts with this fail before they replace the file.
std::string gFailingFile;
// Returning false stops the write before its rename. The match works because a temporary's name
// begins with the name of the file it will replace; rfind from position 0 tests just that prefix.
// An empty gFailingFile lets all writes through.
bool failChosenWrite(const std::filesystem::path& temp) {
  return gFailingFile.empty() || temp.filename().string().rfind(gFailingFile, 0) != 0;
}

// The grid's size when each write of "characters.dta" happened.
std::vector<size_t> gItemsAtCharacterWrites;
// Global, like the list above, because the hook is a plain function and has nowhere else to keep
// state.
Ref<RectTransform> gWatchedGrid;
// Observes without interfering: it returns true for all files, and a grid that is not there counts
// as 0 items.
bool noteCharacterWrite(const std::filesystem::path& temp) {
  if (temp.filename().string().rfind("characters.dta", 0) == 0) {
    RectTransform* grid = gWatchedGrid.get();
    gItemsAtCharacterWrites.push_back(grid ? grid->gameObject().childCount() : 0);
  }
  return true;
}

// Owns a data folder and an engine for one test. Helpers that end in a press or a launch act on
// the running game, while the stored ones read the files back, so a test can compare what the
// screen shows with what was really saved.
class ShopTest : public ByNameTest {
 protected:
  ShopTest() : data_(freshTempDir("shop")) { Paths::setDataDirOverride(data_); }
  // The game keeps part of its state in statics that outlive the engine, so they are put back by
  // hand for the next test. The engine goes before the folder override is lifted, so anything
  // written while it closes still lands in the test's folder.
  ~ShopTest() override {
    setBeforeRenameHook(nullptr);
    gFailingFile.clear();
    GeneralGameControl::haveLost = false;
    GeneralGameControl::playerData.reset();
    GeneralGameControl::unsavedRecord.reset();
    GeneralGameControl::playerFileUnreadable = false;
    PlayerMove::characterIndex = 0;
    PlayerMove::score = 0;
    engine_.reset();
    Paths::setDataDirOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  void startEngine() {
    // Destroys the old engine first; the assignment alone would build the new one while the old
    // still lived. This matters for tests that launch more than once.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    content::installSystems(*engine_, false);
  }
  // The game with the shipped catalogue, at its main menu, "player.dta" holding `coins`.
  void launch(std::int32_t coins) {
    // Written before the scene loads so that the menu starts with these coins. "characters.dta" is
    // left alone: a test may store its own after launching, as long as the shop is still closed.
    ASSERT_TRUE(SaveSystem::SaveData(PlayerData(0, coins, true), "player.dta"));
    startEngine();
    content::registerAll(engine_->scene);
    engine_->scene.loadSceneNow(content::kMainScene);
    frames(2);
  }
  // The shop screen alone over characters of these prices, named "A", "B", ...
  void launchAlone(const std::vector<int>& prices) {
    auto catalogue = std::make_shared<CharactersList>();
    for (size_t i = 0; i < prices.size(); ++i) {
      CharacterData c;
      c.price = prices[i];
      // One letter per character in the order given, so names still tell who is who after the shop
      // has sorted by price. Good for up to 26 prices.
      c.name = std::string(1, static_cast<char>('A' + i));
      catalogue->charactersData.push_back(c);
    }
    startEngine();
    content::registerShop(engine_->scene);
    // The builder holds its own share of the catalogue, which therefore outlives this function.
    Scene::registerBuilder("ShopAlone", [catalogue](Scene& s) {
      content::buildShopScreen(s, content::ScreenContext{}, catalogue, nullptr);
    });
    engine_->scene.loadSceneNow("ShopAlone");
    frames(1);
  }

  Engine& game() override { return *engine_; }
  int clicks() {
    // Both ways of playing are added up, so a test need not know which one a button uses.
    const NullAudioDevice& rec = *engine_->system<AudioSystem>()->recorder();
    return rec.count(AudioEvent::Kind::Play, "click") +
           rec.count(AudioEvent::Kind::PlayOneShot, "click");
  }
  Shop& shop() { return *find("Shop").get<Shop>(); }

  // Each item's look: S selected, O owned (select button, no buy button), B for sale (price,
  // no select button), ? anything else.
  std::string looks() {
    std::string out;
    GameObject& grid = shop().charactersGroup->gameObject();
    for (GameObject* item : grid.children()) {
      auto on = [&](size_t k) { return item->child(k).activeSelf(); };
      // Children 0 to 2 are the masks for selected, owned and for sale; 5 and 6 are the select and
      // buy buttons. The whole combination has to match, so two masks on at once, or a mask with
      // the wrong button, gives a question mark.
      const bool masks[3] = {on(0), on(1), on(2)};
      const bool select = on(5), buy = on(6);
      if (masks[0] && !masks[1] && !masks[2] && select && !buy) {
        out += 'S';
      } else if (!masks[0] && masks[1] && !masks[2] && select && !buy) {
        out += 'O';
      } else if (!masks[0] && !masks[1] && masks[2] && !select && buy) {
        out += 'B';
      } else {
        out += '?';
      }
    }
    return out;
  }

  // Reads the file rather than the game's memory. A missing file and a failed load both give
  // nullopt.
  static std::optional<PlayerData> storedPlayer() {
    auto r = SaveSystem::LoadData<PlayerData>("player.dta");
    return r ? r.value() : std::nullopt;
  }
  // One number per character in catalogue order: 0 selected, 1 owned, 2 for sale. So {1, 0, 2} is
  // the record behind the looks "OSB".
  static std::optional<Info> storedInfo() {
    auto r = SaveSystem::LoadData<CharactersData>("characters.dta");
    if (!r || !r.value()) return std::nullopt;
    return r.value()->getCharacters();
  }
  static void storeInfo(const Info& info) {
    ASSERT_TRUE(SaveSystem::SaveData(CharactersData(info), "characters.dta"));
  }
  // Used for before and after snapshots; an absent file gives an empty optional, so a file that
  // appears or vanishes also counts as a change.
  std::optional<Bytes> fileBytes(const char* name) { return readFileBytes(data_ / name); }

  TempConfigDir config_;
  std::filesystem::path data_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(ShopTest, FirstOpeningWithoutACharactersFileSellsEveryoneButTheFirst) {
  launch(0);
  press("ShopButton");
  EXPECT_TRUE(shown("ShopPanel"));
  const auto log = Log::lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "generando characters data"), log.end());
  EXPECT_EQ(storedInfo(), (Info{0, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(looks(), "SBBBBBB");
  const auto& catalogue = shop().charactersList->charactersData;
  for (int i = 1; i < 7; ++i)
    EXPECT_EQ(text(Shop::priceLabelName(i)), std::to_string(catalogue[size_t(i)].price));
  EXPECT_EQ(text("ShopCoinsText"), "0");
}

TEST_F(ShopTest, ABadCharactersFileIsKeptAsideAndTheShopStartsAsForANewPlayer) {
  launch(0);
  // The shop reads this file when it opens, not at launch, so garbage put here now is what the
  // press below meets.
  ASSERT_TRUE(writeFileAtomic(data_ / "characters.dta", std::string("not a record")));
  press("ShopButton");
  EXPECT_EQ(readFileText(data_ / "characters.dta.corrupt"), "not a record");
  EXPECT_EQ(storedInfo(), (Info{0, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(looks(), "SBBBBBB");
}

TEST_F(ShopTest, CoinsEqualToThePriceBuyAndSelectItLeavingZeroAndTheNextRunFliesIt) {
  // Exactly the price is the edge of being able to pay: 150 - 150 leaves 0 and the purchase must
  // still go through.
  const std::int32_t price = 150;  // the second character of the shipped catalogue
  launch(price);
  press("ShopButton");
  ASSERT_EQ(text(Shop::priceLabelName(1)), std::to_string(price));
  EXPECT_EQ(text("ShopCoinsText"), std::to_string(price));

  // Opening the shop was a press too, so the count is compared with its value just before this
  // one.
  const int clicked = clicks();
  press(Shop::buyButtonName(1));
  EXPECT_EQ(clicks(), clicked + 1);
  EXPECT_EQ(storedPlayer()->getCoins(), 0);
  // The bought character goes from 2 to 0 and the one selected before drops from 0 to 1, so there
  // is still a single 0.
  EXPECT_EQ(storedInfo(), (Info{1, 0, 2, 2, 2, 2, 2}));
  EXPECT_EQ(looks(), "OSBBBBB");
  EXPECT_EQ(text("ShopCoinsText"), "0");
  EXPECT_EQ(text("TotalCoinsText"), "0");  // the menu's balance under the shop
  EXPECT_EQ(PlayerMove::characterIndex, 1);
  EXPECT_FALSE(shown("ShopNotice"));
  EXPECT_EQ(find("Shop").get<content::ShopView>()->shownCharacter(), 1);

  press("ShopCloseButton");
  EXPECT_FALSE(shown("Shop"));
  EXPECT_TRUE(shown("MainMenu"));
  press("PlayButton");
  EXPECT_EQ(PlayerMove::characterIndex, 1);
  GameObject& elements = find("metheorElements");
  ASSERT_GT(elements.childCount(), 0u);
  // The choice reaches the run itself: the first child of the meteor's elements is the second
  // character's.
  EXPECT_EQ(elements.child(0).name(), "Meteor Glacier");
}

TEST_F(ShopTest, ABuyPressOnAnOwnedCharacterChangesNothing) {
  launch(1000);
  storeInfo({0, 1, 2, 2, 2, 2, 2});
  press("ShopButton");
  // Taken after the shop has opened, because opening saves "characters.dta" itself.
  const auto player = fileBytes("player.dta"), characters = fileBytes("characters.dta");
  // Its buy button is hidden; shown by force, a press still does nothing.
  find(Shop::buyButtonName(1)).setActive(true);
  press(Shop::buyButtonName(1));
  EXPECT_EQ(fileBytes("player.dta"), player);
  EXPECT_EQ(fileBytes("characters.dta"), characters);
  EXPECT_EQ(text("ShopCoinsText"), "1000");
  EXPECT_EQ(PlayerMove::characterIndex, 0);
  EXPECT_FALSE(shown("ShopNotice"));
}

TEST_F(ShopTest, TooFewCoinsKeepTheFilesAsTheyWereAndShakeTheItemWithANotice) {
  // One coin short of the 300 asked for below.
  launch(299);
  storeInfo({0, 1, 2, 2, 2, 2, 2});
  press("ShopButton");
  const auto player = fileBytes("player.dta"), characters = fileBytes("characters.dta");
  RectTransform& item = *find(Shop::itemName(2)).get<RectTransform>();
  const Vector2 home = item.anchoredPosition();
  // Set before the press that shows the notice; the 3 + 30 + 40 frames below have to outlast it.
  shop().noticeSeconds = 1.0f;

  press(Shop::buyButtonName(2));  // 300 coins
  EXPECT_EQ(fileBytes("player.dta"), player);
  EXPECT_EQ(fileBytes("characters.dta"), characters);
  EXPECT_EQ(looks(), "SOBBBBB");
  EXPECT_TRUE(shown("ShopNotice"));
  EXPECT_NE(text("ShopNoticeText").find("Not enough coins"), std::string::npos);
  frames(3);
  EXPECT_NE(item.anchoredPosition().x, home.x);  // shaking
  frames(30);
  // The shake must end on the exact starting position, or repeated refusals would make the item
  // drift.
  EXPECT_EQ(item.anchoredPosition(), home);
  frames(40);
  EXPECT_FALSE(shown("ShopNotice"));
}

TEST_F(ShopTest, SelectingSavesTheChoiceEvenWhenItIsAlreadySelected) {
  launch(0);
  storeInfo({0, 1, 2, 2, 2, 2, 2});
  press("ShopButton");
  // With the file gone, only a fresh write can bring it back, which proves that choosing the
  // current character saves. The 1 in the record below shows that the shop writes what it holds in
  // memory.
  std::filesystem::remove(data_ / "characters.dta");
  press(Shop::selectButtonName(0));
  EXPECT_EQ(storedInfo(), (Info{0, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(looks(), "SOBBBBB");

  const int clicked = clicks();
  press(Shop::selectButtonName(1));
  EXPECT_EQ(clicks(), clicked + 1);
  EXPECT_EQ(storedInfo(), (Info{1, 0, 2, 2, 2, 2, 2}));
  EXPECT_EQ(looks(), "OSBBBBB");
  EXPECT_EQ(PlayerMove::characterIndex, 1);
}

// A finger that lands on a price and drags scrolls the grid and buys nothing; the wheel scrolls
// too.
TEST_F(ShopTest, DraggingFromAPriceScrollsTheGridWithoutBuyingAndTheWheelScrolls) {
  launch(1000);
  press("ShopButton");
  frames(1);
  auto touch = [&](Vector2 p, TouchPhase phase) {
    // The finger keeps id 0 through all phases, and each phase gets a frame of its own so that the
    // game sees it.
    engine_->input.setTouches({{0, p, phase}});
    frames(1);
  };
  // A tap on a price buys: the finger reaches the grid's buttons.
  const Vector2 tap = find(Shop::buyButtonName(1)).get<RectTransform>()->screenRect().center();
  touch(tap, TouchPhase::Began);
  touch(tap, TouchPhase::Ended);
  engine_->input.setTouches({});
  frames(1);
  // 1000 - 150. Without proof that a tap here buys, the drag below buying nothing would mean
  // little.
  ASSERT_EQ(storedPlayer()->getCoins(), 850);

  RectTransform& grid = *shop().charactersGroup;
  const float top = grid.anchoredPosition().y;
  const auto characters = fileBytes("characters.dta");
  Vector2 at = find(Shop::buyButtonName(4)).get<RectTransform>()->screenRect().center();
  touch(at, TouchPhase::Began);
  // Twelve steps of 40 pixels, 480 in all, so the finger ends far from the price it landed on.
  for (int k = 0; k < 12; ++k) {
    at.y += 40.0f;  // pixels, upwards: the grid follows the finger up
    touch(at, TouchPhase::Moved);
  }
  touch(at, TouchPhase::Ended);
  engine_->input.setTouches({});
  frames(30);
  EXPECT_GT(grid.anchoredPosition().y, top);
  EXPECT_EQ(storedPlayer()->getCoins(), 850);
  EXPECT_EQ(fileBytes("characters.dta"), characters);

  press("ShopCloseButton");
  press("ShopButton");  // opens at the top again
  frames(1);
  EXPECT_EQ(grid.anchoredPosition().y, top);
  const Vector2 middle = find("ShopScroll").get<RectTransform>()->screenRect().center();
  // A negative wheel value scrolls down the list, which raises the grid just as the upward drag
  // did.
  engine_->input.setMouse(middle, -1.0f);
  frames(1);
  EXPECT_GT(grid.anchoredPosition().y, top);
}

// A purchase whose first or second write fails leaves the coins and the character where they were,
// tells the player, and a later purchase goes through.
TEST_F(ShopTest, APurchaseThatCannotBeSavedTakesNoCoins) {
  // A purchase writes both files. Whichever comes second, its failure means that the first has to
  // be put back, so both are checked against their old contents.
  for (const char* failing : {"characters.dta", "player.dta"}) {
    SCOPED_TRACE(failing);
    // Drops the purchase made in the previous round; launch then resets the coins to 500.
    std::filesystem::remove(data_ / "characters.dta");
    launch(500);
    press("ShopButton");
    gFailingFile = failing;
    // Set only once the shop is open, since opening writes "characters.dta" and would fail too.
    setBeforeRenameHook(failChosenWrite);
    press(Shop::buyButtonName(1));
    EXPECT_EQ(storedPlayer()->getCoins(), 500);
    EXPECT_EQ(storedInfo(), (Info{0, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(looks(), "SBBBBBB");
    EXPECT_EQ(text("ShopCoinsText"), "500");
    EXPECT_EQ(PlayerMove::characterIndex, 0);
    EXPECT_TRUE(shown("ShopNotice"));
    EXPECT_NE(text("ShopNoticeText").find("no coins were taken"), std::string::npos);

    setBeforeRenameHook(nullptr);
    // The same shop is used without a restart, so this also shows that its state in memory was
    // restored: 500 - 150 = 350.
    press(Shop::buyButtonName(1));
    EXPECT_EQ(storedPlayer()->getCoins(), 350);
    EXPECT_EQ(storedInfo(), (Info{1, 0, 2, 2, 2, 2, 2}));
  }
}

TEST_F(ShopTest, AChoiceThatCannotBeSavedIsShown) {
  launch(0);
  storeInfo({0, 1, 2, 2, 2, 2, 2});
  press("ShopButton");
  gFailingFile = "characters.dta";
  setBeforeRenameHook(failChosenWrite);
  press(Shop::selectButtonName(1));
  EXPECT_TRUE(shown("ShopNotice"));
  EXPECT_NE(text("ShopNoticeText").find("could not be saved"), std::string::npos);
  // The file keeps the old choice, which is why the player has to be told.
  EXPECT_EQ(storedInfo(), (Info{0, 1, 2, 2, 2, 2, 2}));
}

TEST_F(ShopTest, KeyboardFocusScrollsItsItemIntoViewAndCancelCloses) {
  launch(0);
  press("ShopButton");
  frames(1);
  const float viewHeight = find("ShopScroll").get<RectTransform>()->rectSize().y;
  RectTransform& grid = *shop().charactersGroup;
  // Bottom edge of an item measured from the top of the view, with y growing upwards; it is in
  // view from -viewHeight up. For a grid at -645 and an item at -430 that is 430 high: -645 - 430
  // - 215 = -1290.
  auto bottomOf = [&](int i) {
    const RectTransform& r = *find(Shop::itemName(i)).get<RectTransform>();
    return grid.anchoredPosition().y + r.anchoredPosition().y - r.sizeDelta.y * 0.5f;
  };
  ASSERT_GT(viewHeight, 0.0f);
  ASSERT_LT(bottomOf(6), -viewHeight);  // the last row starts out of view

  MenuNavigation& nav = *find("GameControl").get<MenuNavigation>();
  // Stops as soon as the last character has the focus; the limit of 8 presses keeps a focus that
  // is stuck from looping for ever, and the check after the loop reports it.
  for (int k = 0; k < 8 && shop().characterOf(nav.focused()) != 6; ++k) {
    engine_->input.pressButton(InputButton::Down);
    frames(2);
  }
  ASSERT_EQ(shop().characterOf(nav.focused()), 6);
  EXPECT_GE(bottomOf(6), -viewHeight);
  // The preview follows the focus, although nothing was selected or bought.
  EXPECT_EQ(find("Shop").get<content::ShopView>()->shownCharacter(), 6);
  // The preview turns it.
  const Image& preview = *find("ShopPreview").getInChildren<Image>();
  ASSERT_TRUE(preview.sprite.texture);
  // A copy, not a reference, so that later drawing cannot change what it is compared with.
  const std::vector<std::uint8_t> before = preview.sprite.texture->pixels();
  frames(10);
  EXPECT_NE(preview.sprite.texture->pixels(), before);

  engine_->input.pressButton(InputButton::Cancel);
  frames(2);
  EXPECT_FALSE(shown("Shop"));
}

TEST_F(ShopTest, ThePreviewPictureIsDrawnOnlyWhileTheEngineDraws) {
  launch(0);
  RenderSystem& render = *engine_->system<RenderSystem>();
  // Switched off before the shop opens, so that no picture can have been drawn earlier.
  render.setDrawing(false);
  press("ShopButton");
  frames(5);
  const Image& preview = *find("ShopPreview").getInChildren<Image>();
  EXPECT_FALSE(preview.sprite.texture);
  // What the screen says does not depend on drawing.
  const int selected = shop().selectedCharacter();
  // The value is used as an index below, so a negative one has to end the test here.
  ASSERT_GE(selected, 0);
  EXPECT_EQ(find("ShopPreviewName").getInChildren<Text>()->text,
            shop().charactersList->charactersData[static_cast<size_t>(selected)].name);
  EXPECT_EQ(find("ShopPreviewState").getInChildren<Text>()->text, "Your meteor");

  render.setDrawing(true);
  frames(1);
  ASSERT_TRUE(preview.sprite.texture);
  EXPECT_EQ(preview.sprite.texture->width(), find("Shop").get<content::ShopView>()->pictureSize);
}

// The expected height is rows times item height, but at least the minimum. Seven characters in
// three columns need 3 rows: 3 x 430 = 1290. Six need 2: 2 x 600 = 1200, while 2 x 430 = 860 is
// raised to 1000.
struct GridCase {
  int characters;
  float itemHeight, minScrollHeight;
  float height;  // of the content
};

TEST_F(ShopTest, GridRowsAndContentHeight) {
  const GridCase cases[] = {
      {7, 430, 1000, 1290},  // 3 rows
      {6, 600, 1000, 1200},  // 2 rows
      {6, 430, 1000, 1000},  // 2 rows, below the minimum
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.characters);
    // Each case has its own number of characters, so the record of the case before must not carry
    // over.
    std::filesystem::remove(data_ / "characters.dta");
    launchAlone(std::vector<int>(size_t(c.characters), 10));
    Shop& s = shop();
    // The layout is worked out inside OpenStore, so these have to be set before it is called.
    s.columns = 3;
    s.xPadding = 330;
    s.yPadding = 430;
    s.upMargin = 215;
    s.itemHeight = c.itemHeight;
    s.minScrollHeight = c.minScrollHeight;
    s.OpenStore();
    RectTransform& grid = *s.charactersGroup;
    EXPECT_EQ(grid.sizeDelta, Vector2(s.minScrollWidth, c.height));
    // Centre of the first item, measured from the grid's centre: one column to the left, and
    // upMargin below the top edge. For a height of 1290 that is 645 - 215 = 430.
    EXPECT_EQ(s.initCoords, Vector2(-330, c.height * 0.5f - 215));
    EXPECT_EQ(grid.anchoredPosition(), Vector2(0, -500 - c.height * 0.5f));
    ASSERT_EQ(grid.gameObject().childCount(), size_t(c.characters));
    const int last = c.characters - 1;
    // Column is the remainder and row the quotient of the index by 3. Index 6 is column 0, row 2:
    // x = -330, y = 430 - 860 = -430.
    EXPECT_EQ(s.item(last)->get<RectTransform>()->anchoredPosition(),
              Vector2(-330 + 330.0f * float(last % 3), s.initCoords.y - 430.0f * float(last / 3)));
    frames(1);  // the scroll view brings the grid's top to its own
    EXPECT_EQ(grid.anchoredPosition().y, -c.height * 0.5f);
  }
}

// The equal prices make the method visible. Swapping the 3 with the first 5 turns ABC into CBA,
// and the two fives are then left as they are; a stable sort would give CAB.
TEST_F(ShopTest, ExchangeSortPutsPricesFiveFiveThreeAsCBA) {
  launchAlone({5, 5, 3});
  shop().OpenStore();
  std::string order, labels;
  // The catalogue itself is reordered, and the item labels are read separately to show that the
  // grid was built from the new order.
  for (const CharacterData& c : shop().charactersList->charactersData)
    order += c.name;
  for (int i = 0; i < 3; ++i)
    labels += find(Shop::itemName(i)).child(3).getInChildren<Text>()->text;
  EXPECT_EQ(order, "CBA");
  EXPECT_EQ(labels, "CBA");
  EXPECT_EQ(text(Shop::priceLabelName(1)), "5");
}

TEST_F(ShopTest, AShortRecordIsLengthenedAndSavedBeforeTheGridIsBuilt) {
  // Stored before the hook is set, so this write is not counted. The prices rise, so sorting moves
  // nobody and the record keeps matching its characters.
  storeInfo({1, 0, 2});
  launchAlone({0, 10, 20, 30, 40});
  // The grid exists only once the scene has loaded, so it can be watched from here on but no
  // earlier.
  gWatchedGrid = shop().charactersGroup;
  gItemsAtCharacterWrites.clear();
  setBeforeRenameHook(noteCharacterWrite);
  shop().OpenStore();
  EXPECT_EQ(storedInfo(), (Info{1, 0, 2, 2, 2}));
  EXPECT_EQ(looks(), "OSBBB");
  // The resize is written with no items yet; the selection at the end of the build again.
  EXPECT_EQ(gItemsAtCharacterWrites, (std::vector<size_t>{0, 5}));
}

}  // namespace
}  // namespace orb::test
