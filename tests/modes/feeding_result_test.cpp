// The feeding result: the best score kept on disk only when beaten, and the result panel's
// header, backgrounds and chick figures.

#include "feeding_fixture.h"
#include "tests/support/label_contrast.h"

#include "engine/core/log.h"
#include "engine/present/picture_renderer.h"
#include "engine/render/png.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "frame/saved_state.h"
#include "menus/photo_lab.h"
#include "menus/skin_manager.h"
#include "modes/feeding_hud.h"
#include "modes/final_screen_infinite.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-feeding-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

// The scene on a settings file, so a test can read what reached the disk.
class FeedingOnDisk : public FeedingTest {
 protected:
  FeedingOnDisk() : FeedingOnDisk(FreshFolder()) {}
  ~FeedingOnDisk() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // An int key as the settings file holds it; -1 when the file lacks it.
  int32_t OnDisk(std::string_view key) const {
    auto reader = engine::SettingsStore::Open(dir_ / "settings.sqlite");
    return reader->GetInt(key, -1);
  }
  int32_t BestOnDisk() const { return OnDisk(saved::feedingScore.name); }

  // Feeds one chick with a plain grain (one point), then sends a grain to the border.
  void ScoreOneAndLose(Feeding& f) {
    WaitUntilPlaying(f);
    Chick* chick = f.GetChicks()[0].get();
    FireAt(f, ChickTarget(*chick));
    ASSERT_TRUE(StepUntil([&] { return !chick->IsActive(); }, 2));
    ASSERT_EQ(f.GetScore(), 1);
    InFrame([&f] { f.BorderHit(f.GetWaitingBullet()); });
    ASSERT_TRUE(StepUntil([&] { return f.finalScreen->gameObject()->activeInHierarchy(); }, 2));
  }

  std::filesystem::path dir_;

 private:
  explicit FeedingOnDisk(std::filesystem::path dir)
      : FeedingTest(engine::SettingsStore::Open(dir / "settings.sqlite"), dir.string()),
        dir_(std::move(dir)) {}
};

const std::vector<FeedLevel> kTwoStill{{0, {1.2f, 1.2f}}};

TEST_F(FeedingOnDisk, ABeatenBestIsStoredAndWritten) {
  Feeding& f = Enter(kTwoStill);
  ScoreOneAndLose(f);
  FinalScreenInfinite& screen = *f.finalScreen;
  EXPECT_EQ(screen.header->text, "NEW RECORD");
  EXPECT_EQ(screen.scoreText->text, "1");
  EXPECT_TRUE(screen.backWinner->activeSelf());
  EXPECT_FALSE(screen.backLoser->activeSelf());
  EXPECT_TRUE(screen.restartWinner->activeSelf());
  EXPECT_EQ(screen.shine->CurrentAnimation(0), "appear");
  EXPECT_EQ(saved::Get(saved::feedingScore), 1);
  EXPECT_EQ(BestOnDisk(), 1);
  // The figures are the last level's chicks, in their skins, dancing.
  ASSERT_EQ(screen.skinNames.size(), 2u);
  const auto figures = screen.birdHolders[1]->GetComponentsInChildren<engine::SkeletonAnimation>(true);
  ASSERT_EQ(figures.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(screen.skinNames[i], f.GetChicks()[i]->GetSkinName());
    EXPECT_TRUE(figures[i]->CurrentAnimation(0).starts_with("small_dance"));
  }
}

// The result's birds button leads to the level scene's list, which is whole (an owned bird
// can be worn there) and closes to the start screen.
TEST_F(FeedingOnDisk, TheBirdsButtonOpensAWorkingSkinsListThatCanBeLeft) {
  Feeding& f = Enter(kTwoStill);
  ScoreOneAndLose(f);
  ASSERT_TRUE(
      engine::ui::PointerDispatcher::Click(engine_.FindByPath("Canvas/FinalScreenInfinite/Buttons/Skins")));
  auto shown = [this](const char* path) {
    const engine::GameObject* o = engine_.FindByPath(path, false);
    return o && o->activeInHierarchy();
  };
  ASSERT_TRUE(StepUntil([&] { return engine_.activeSceneName() == "Scene1" && shown("Canvas/Skins"); }, 3));
  EXPECT_FALSE(shown("Canvas/StartScreen"));
  ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath("Canvas/Skins/SkinHolder/Card18")));
  ASSERT_TRUE(StepUntil([&] { return shown("Canvas/StartScreen"); }, 2));
  EXPECT_FALSE(shown("Canvas/Skins"));
  EXPECT_EQ(SkinManager::GetInstance()->GetCurrentSkin(), 18);
  EXPECT_EQ(OnDisk("currentSkin"), 18);
}

TEST_F(FeedingOnDisk, AnEqualOrLowerScoreIsNoRecordAndKeepsTheBest) {
  const std::pair<int32_t, const char*> cases[] = {{1, "BEST: 1"}, {7, "BEST: 7"}};
  for (const auto& [best, header] : cases) {
    saved::Set(saved::feedingScore, best);
    ASSERT_TRUE(saved::WriteToDisk());
    // Kept in memory only: a game that does not beat the best must not write it out.
    saved::Set(saved::rate12Shown, best);
    Feeding& f = Enter(kTwoStill);
    ScoreOneAndLose(f);
    EXPECT_EQ(f.finalScreen->header->text, header);
    EXPECT_TRUE(f.finalScreen->backLoser->activeSelf());
    EXPECT_FALSE(f.finalScreen->backWinner->activeSelf());
    EXPECT_FALSE(f.finalScreen->shine->gameObject()->activeSelf());
    EXPECT_EQ(saved::Get(saved::feedingScore), best);
    EXPECT_EQ(BestOnDisk(), best);
    EXPECT_NE(OnDisk(saved::rate12Shown.name), best) << "nothing was written to disk";
  }
}

TEST_F(FeedingTest, ResultShowsTheGroupForEachChickCount) {
  Feeding& f = Enter(kTwoStill);
  FinalScreenInfinite& screen = *f.finalScreen;
  const std::vector<std::string>& skins = SkinManager::GetInstance()->animationNames;
  ASSERT_GE(skins.size(), 7u);
  for (size_t count = 0; count <= 7; ++count) {
    const std::vector<std::string> names(skins.begin(), skins.begin() + static_cast<long>(count));
    screen.Init(false, 3, 2, names);
    const int32_t shown = FinalScreenInfinite::GroupFor(count);
    for (size_t g = 0; g < screen.birdHolders.size(); ++g) {
      EXPECT_EQ(screen.birdHolders[g]->activeSelf(), static_cast<int32_t>(g) == shown) << count << " chicks";
    }
    if (shown < 0) continue;
    const auto figures =
        screen.birdHolders[static_cast<size_t>(shown)]->GetComponentsInChildren<engine::SkeletonAnimation>(
            true);
    ASSERT_EQ(figures.size(), static_cast<size_t>(shown) + 1);
    for (size_t i = 0; i < figures.size(); ++i) {
      EXPECT_EQ(figures[i]->skeleton().SkinName(), names[i]) << count << " chicks, figure " << i;
      EXPECT_TRUE(figures[i]->CurrentAnimation(0).starts_with("small_fail"));
    }
  }
}

// While a game runs, the score and the coin count stand on the pale sky and read there.
TEST_F(FeedingTest, TheScoreAndTheCoinsReadOnTheSkyDuringAGame) {
  Feeding& f = Enter(kTwoStill);
  WaitUntilPlaying(f);
  ASSERT_TRUE(f.hud->gameObject()->activeInHierarchy());
  EXPECT_GE(test_support::LabelContrast(engine_, *f.hud->scoreText), 4.5);
  EXPECT_GE(test_support::LabelContrast(engine_, *MoneyBar::Instance()->coins), 4.5);
}

// A record shows on light rays, any other result on a dark panel: the header and the score
// read on both.
TEST_F(FeedingTest, TheResultsHeaderAndScoreReadOnBothPanels) {
  Feeding& f = Enter(kTwoStill);
  FinalScreenInfinite& screen = *f.finalScreen;
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record ? "record" : "no record");
    InFrame([&] {
      screen.gameObject()->SetActive(true);
      screen.Init(record, 3, record ? 8 : 2, {});
    });
    engine_.RunFrames(64);  // the panel's shine and confetti settle
    EXPECT_GE(test_support::LabelContrast(engine_, *screen.header), 4.5);
    EXPECT_GE(test_support::LabelContrast(engine_, *screen.scoreText), 4.5);
  }
}

// The skins button's bird calls out when the coins now buy a bird not yet offered, once.
TEST_F(FeedingTest, TheSkinsButtonAlertsWhenANewBirdCanBeBought) {
  Feeding& f = Enter(kTwoStill);
  FinalScreenInfinite& screen = *f.finalScreen;
  screen.Init(false, 0, 0, {});
  EXPECT_EQ(screen.birdButton->Current().name, "birds_appear") << "no coins, no alert";
  EXPECT_EQ(screen.birdButton->Queued(), (std::vector<std::string_view>{"birds_idle"}));

  InFrame([] { MainManager::GetInstance()->CoinsEarned(100000); });
  screen.Init(false, 0, 0, {});
  EXPECT_EQ(screen.birdButton->Current().name, "birds_appear_alert");
  EXPECT_EQ(screen.birdButton->Queued(),
            (std::vector<std::string_view>{"birds_idle_alert", "birds_idle_alert", "birds_idle"}));
  screen.Init(false, 0, 0, {});
  EXPECT_EQ(screen.birdButton->Current().name, "birds_appear") << "the same bird is offered once";
}

}  // namespace

namespace {

// The result's share button after a real run: the photo of the run's score and its
// chicks, in their skins and one pose, written to the data folder before the panel hides.
TEST_F(FeedingOnDisk, ShareWritesThePhotoOfTheRunsScoreAndChicks) {
  engine::PictureRenderer pictures(engine_);
  Feeding& f = Enter(kTwoStill);
  ScoreOneAndLose(f);
  FinalScreenInfinite& screen = *f.finalScreen;
  ASSERT_TRUE(screen.photoLab);
  PhotoLab& lab = *screen.photoLab;
  engine::LogCapture log;
  InFrame([&screen] { screen.SharePhoto(); });
  ASSERT_TRUE(StepUntil([&] { return !lab.IsMakingPhoto(); }, 1));

  const std::string file = (dir_ / "pigeon_photo.png").string();
  EXPECT_TRUE(log.AnyLineHas("Photo saved to: " + file));
  EXPECT_FALSE(lab.gameObject()->activeSelf()) << "the panel hides once the photo is saved";
  EXPECT_EQ(lab.sharedText(), "Hey! I earned 1 in feeding mode in Cooravel!");
  EXPECT_EQ(lab.scoreText->text, "1");
  ASSERT_EQ(lab.birdHolders.size(), 6u);
  for (size_t k = 0; k < lab.birdHolders.size(); ++k)
    EXPECT_EQ(lab.birdHolders[k]->activeSelf(), k == 1) << "holder " << k << " for two chicks";
  const auto birds = lab.birdHolders[1]->GetComponentsInChildren<engine::SkeletonAnimation>(true);
  ASSERT_EQ(birds.size(), 2u);
  for (size_t i = 0; i < birds.size(); ++i) {
    EXPECT_EQ(birds[i]->skeleton().SkinName(), f.GetChicks()[i]->GetSkinName()) << "bird " << i;
    EXPECT_EQ(birds[i]->Current().name, birds[0]->Current().name) << "bird " << i;
  }

  engine::RgbaImage png;
  int channels = 0;
  ASSERT_TRUE(engine::ReadPng(file, png, &channels));
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(png.width, lab.photo->width);
  EXPECT_EQ(png.height, lab.photo->height);
  // More than the ground: the score and the birds are drawn on it.
  int drawn = 0;
  for (int y = 0; y < png.height; y += 4)
    for (int x = 0; x < png.width; x += 4) drawn += png.At(x, y) != png.At(0, 0) ? 1 : 0;
  EXPECT_GT(drawn, (png.width / 4) * (png.height / 4) / 50);
}

}  // namespace
