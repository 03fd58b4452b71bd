// The feeding result: the best score kept on disk only when beaten, and the result panel's
// header, backgrounds and chick figures.

#include "feeding_fixture.h"

#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "menus/photo_lab.h"
#include "menus/skin_manager.h"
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
      : FeedingTest(engine::SettingsStore::Open(dir / "settings.sqlite")), dir_(std::move(dir)) {}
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

TEST_F(FeedingTest, ShareHandsTheScoreAndTheChicksToThePhotoPanel) {
  Feeding& f = Enter(kTwoStill);
  FinalScreenInfinite& screen = *f.finalScreen;
  screen.Init(true, 0, 42, {"pigeon", "crow"});
  InFrame([&screen] { screen.SharePhoto(); });
  ASSERT_TRUE(screen.photoLab);
  EXPECT_TRUE(StepUntil([&] { return !screen.photoLab->IsMakingPhoto(); }, 1));
  ASSERT_TRUE(screen.photoLab->scoreText);
  EXPECT_NE(screen.photoLab->scoreText->text.find("42"), std::string::npos)
      << screen.photoLab->scoreText->text;
  EXPECT_EQ(FinalScreenInfinite::ShareText(42), "Hey! I earned 42 in feeding mode in Cooravel!");
}

}  // namespace
