// The modes panel of the level scene: rank titles, the stored bests it shows, and the ways
// in and out of it.

#include "modes/modes.h"

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/text.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "menus/lang_mgr.h"
#include "modes/feeding.h"
#include "modes/football.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

struct RankCase {
  int32_t best;
  std::vector<int32_t> thresholds;
  std::vector<std::string> names;
  std::string title;
};

TEST(ModesRank, TheLastThresholdReachedInListOrderGivesTheTitle) {
  const std::vector<RankCase> cases = {
      {0, {5, 15, 30}, {"A", "B", "C"}, ""},   // no score yet: no title
      {5, {5, 15, 30}, {"A", "B", "C"}, "A"},  // equal to a threshold earns it
      {14, {5, 15, 30}, {"A", "B", "C"}, "A"}, {1000, {5, 15, 30}, {"A", "B", "C"}, "C"},
      {0, {0, 15}, {"A", "B"}, "A"},            // a threshold of 0 is earned by no score at all
      {20, {15, 5, 30}, {"A", "B", "C"}, "B"},  // list order, not the highest threshold
      {99, {1, 2, 3, 4}, {"A", "B"}, "B"},      // more thresholds than names: the shorter list
      {99, {1}, {"A", "B", "C"}, "A"},          // more names than thresholds
  };
  for (const RankCase& c : cases)
    EXPECT_EQ(Modes::RankTitle(c.best, c.thresholds, c.names), c.title) << "best " << c.best;
}

class ModesPanelTest : public ::testing::Test {
 protected:
  ModesPanelTest()
      : engine_(Options()),
        audio_(engine_, /*silent=*/true, [this](std::string_view n) { return resources_.sounds().Get(n); }) {
    RegisterGameContent(engine_);
    LangMgr::ResetForTests();
  }
  ~ModesPanelTest() override { LangMgr::ResetForTests(); }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }

  // The level scene with the modes panel opened through its fade.
  Modes& OpenPanel() {
    engine_.LoadSceneNow("Scene1");
    engine_.Step();
    Gameplay::Instance()->OpenModes();
    engine_.RunFrames(40);
    engine::GameObject* panel = engine_.FindByPath("Canvas/Modes", false);
    EXPECT_NE(panel, nullptr) << "the modes panel did not open";
    return *engine_.FindObjectOfType<Modes>(true);
  }
  bool Shown(const char* path) { return engine_.FindByPath(path, false) != nullptr; }
  std::string TextAt(const char* path) {
    engine::GameObject* o = engine_.FindByPath(path, false);
    return o ? o->GetComponent<engine::ui::Text>()->text : "(hidden)";
  }
  void Click(const char* path) {
    ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath(path, false))) << path;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_;
  engine::AudioSystem audio_;
};

TEST_F(ModesPanelTest, TheContentHasATitleForEveryThresholdInRisingOrder) {
  engine_.LoadSceneNow("Scene1");
  const Modes* modes = engine_.FindObjectOfType<Modes>(true);
  ASSERT_NE(modes, nullptr);
  for (const std::vector<int32_t>* values : {&modes->feedingLevelValues, &modes->footballLevelValues}) {
    EXPECT_EQ(values->size(), modes->levelNames.size());
    EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
    ASSERT_FALSE(values->empty());
    EXPECT_GT(values->front(), 0) << "a first threshold above 0 leaves a player without a score untitled";
  }
}

TEST_F(ModesPanelTest, ShowsTheStoredBestsWithTheirTitles) {
  engine_.LoadSceneNow("Scene1");
  // Copied out: opening the panel loads the scene again.
  const Modes& live = *engine_.FindObjectOfType<Modes>(true);
  const std::vector<std::string> names = live.levelNames;
  ASSERT_GE(names.size(), 3u);
  // The football best sits exactly on its third threshold; the feeding best just below its second.
  const int32_t football = live.footballLevelValues.at(2), feeding = live.feedingLevelValues.at(1) - 1;
  saved::Set(saved::footballScore, football);
  saved::Set(saved::feedingScore, feeding);
  OpenPanel();
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Football/Score"), std::to_string(football));
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Football/Rank"), LangMgr::Instance().getWord(names.at(2)));
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Feeding/Score"), std::to_string(feeding));
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Feeding/Rank"), LangMgr::Instance().getWord(names.at(0)));
}

TEST_F(ModesPanelTest, WithNoStoredScoresBothShowZeroAndNoTitle) {
  OpenPanel();
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Football/Score"), "0");
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Football/Rank"), "");
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Feeding/Score"), "0");
  EXPECT_EQ(TextAt("Canvas/Modes/Panel/Feeding/Rank"), "");
}

// The edition shows Chinese: the panel's fixed words carry no Latin letters (the mode names
// have no entry in the translation table, so an English key would show as it is).
TEST_F(ModesPanelTest, ItsWordsAreInTheEditionsLanguage) {
  OpenPanel();
  for (const char* path :
       {"Canvas/Modes/Panel/Title", "Canvas/Modes/Panel/Football/Name", "Canvas/Modes/Panel/Feeding/Name"}) {
    const std::string text = TextAt(path);
    EXPECT_FALSE(text.empty()) << path;
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }))
        << path << ": " << text;
  }
}

TEST_F(ModesPanelTest, CloseAndEscapeGoBackToTheStartScreen) {
  for (const bool escape : {false, true}) {
    OpenPanel();
    EXPECT_FALSE(Shown("Canvas/StartScreen"));
    if (escape) {
      engine_.input().QueueKeyDown(engine::Key::Escape);
      engine_.Step();
      engine_.input().QueueKeyUp(engine::Key::Escape);
    } else {
      Click("Canvas/Modes/Panel/Close");
    }
    engine_.RunFrames(40);
    EXPECT_FALSE(Shown("Canvas/Modes")) << (escape ? "Escape" : "close");
    EXPECT_TRUE(Shown("Canvas/StartScreen")) << (escape ? "Escape" : "close");
  }
}

TEST_F(ModesPanelTest, FootballIsEnteredFromThePanelAndLeftForTheStartScreen) {
  OpenPanel();
  Click("Canvas/Modes/Panel/Football/Start");
  engine_.RunFrames(40);
  ASSERT_EQ(engine_.activeSceneName(), "Football");
  ASSERT_NE(Football::Instance(), nullptr);
  EXPECT_NE(Football::Instance()->GetState(), FS_NotStarted);

  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Escape);
  engine_.RunFrames(40);
  EXPECT_EQ(engine_.activeSceneName(), "Scene1");
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
  // And the panel opens again from there.
  Gameplay::Instance()->OpenModes();
  engine_.RunFrames(40);
  EXPECT_TRUE(Shown("Canvas/Modes"));
}

TEST_F(ModesPanelTest, FeedingIsEnteredFromThePanelAndLeftForTheStartScreen) {
  OpenPanel();
  Click("Canvas/Modes/Panel/Feeding/Start");
  engine_.RunFrames(40);
  EXPECT_EQ(engine_.activeSceneName(), "Feeding");
  EXPECT_NE(Feeding::Instance(), nullptr);

  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Escape);
  engine_.RunFrames(60);
  EXPECT_EQ(engine_.activeSceneName(), "Scene1");
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
}

}  // namespace
