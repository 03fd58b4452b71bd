/*
 * Checks objects that outlive a scene against those that belong to one, using a real engine loaded
 * with the game's content. Managers are made from named templates on the first GetInstance call,
 * hang under one "GameManagers" object and survive scene loads, while scene singletons are looked
 * up again after each load. The coin tests follow an amount from the manager into the preference
 * store and the money bar's animation. The last tests follow restarts and the boot sequence, where
 * a requested scene load takes effect during a later Step.
 */
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "frame/base_scene_manager.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "frame/music_manager.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own preferences, resources and engine. The small scenes are registered after
// the game content, so tests can load a nearly bare scene or see where a restart led without
// building a whole game mode.
class Managers : public ::testing::Test {
 protected:
  Managers() : engine_(Options()) {
    RegisterGameContent(engine_);
    engine_.RegisterScene("Feeding", 4, [] { engine::GameObject::Create("FeedingRoot"); });
    engine_.RegisterScene("Football", 5, [] { engine::GameObject::Create("FootballRoot"); });
    engine_.RegisterScene("Empty", 9, [] {});
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  // Objects already being destroyed are skipped, since they can still be in the engine's list.
  // Counting by name shows a duplicate holder that a search for the first match would hide.
  int HolderCount() const {
    int count = 0;
    for (const auto& o : engine_.objects()) count += o->name() == "GameManagers" && !o->isDestroying();
    return count;
  }

  // Members are destroyed in reverse order, so the scoped preferences outlast the engine and
  // whatever its objects do with them while it shuts down.
  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};

// A component that no template carries, and one that a template lacks.
class OrphanManager : public BaseGameManager<OrphanManager> {
 public:
  // The same name selects the template and appears in the logged error, so the templates
  // registered below must use exactly this string.
  static constexpr std::string_view kManagerName = "OrphanManager";
};

// A failed lookup must leave no trace: no manager, no empty holder and no remembered failure that
// would block a later call.
TEST_F(Managers, MissingTemplateLogsAndCreatesNothingThenRetries) {
  engine_.LoadSceneNow("Empty");
  const size_t before = engine_.Roots().size();
  engine::LogCapture log;
  EXPECT_EQ(OrphanManager::GetInstance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefab for game manager OrphanManager is not found"));
  // A frame passes before counting, so an object made during the failed call would have had time
  // to settle among the roots.
  engine_.Step();
  EXPECT_EQ(engine_.Roots().size(), before);
  EXPECT_EQ(HolderCount(), 0);

  // The next call tries again and finds the template that arrived meanwhile.
  engine_.RegisterTemplate("OrphanManager", [](engine::Transform* parent) {
    auto* o = engine::GameObject::Create("OrphanManager", parent);
    o->AddComponent<OrphanManager>();
    return o;
  });
  OrphanManager* made = OrphanManager::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent()->gameObject()->name(), "GameManagers");
}

struct Probe : engine::Component {
  // The counter is shared by all probes and is not reset, so a second test that wakes one would
  // have to compare with a starting value.
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
};

// The template builds an object, but without the wanted component. The result must be dropped
// before its other components wake, and the caller gets the same error as for a missing template.
TEST_F(Managers, TemplateWithoutTheClassIsRefusedWithoutWakingIt) {
  engine_.LoadSceneNow("Empty");
  engine_.RegisterTemplate("OrphanManager", [](engine::Transform* parent) {
    auto* o = engine::GameObject::Create("OrphanManager", parent);
    o->AddComponent<Probe>();
    return o;
  });
  engine::LogCapture log;
  EXPECT_EQ(OrphanManager::GetInstance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefab for game manager OrphanManager is not found"));
  EXPECT_EQ(Probe::awakened, 0);
}

// Holds the raw pointers across two scene changes, with a frame after each so that pending
// destruction is carried out, then checks that GetInstance returns the same objects instead of
// making new ones.
TEST_F(Managers, ManagerSurvivesSceneLoadsUnderOneHolder) {
  engine_.LoadSceneNow("Empty");
  MainManager* first = MainManager::GetInstance();
  MusicManager* music = MusicManager::GetInstance();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(music, nullptr);
  engine_.LoadSceneNow("Feeding");
  engine_.Step();
  engine_.LoadSceneNow("Empty");
  engine_.Step();
  EXPECT_EQ(MainManager::GetInstance(), first);
  EXPECT_EQ(MusicManager::GetInstance(), music);
  EXPECT_EQ(HolderCount(), 1);
}

class Marker : public BaseSceneManager<Marker> {};

TEST_F(Managers, SceneSingletonIsForgottenWithItsScene) {
  engine_.RegisterScene("WithMarker", 10, [] {
    // The hidden marker is created first, so a lookup that took the first one regardless of its
    // active state would return the wrong object.
    auto* hidden = engine::GameObject::Create("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    engine::GameObject::Create("Shown")->AddComponent<Marker>();
  });
  engine_.LoadSceneNow("WithMarker");
  Marker* found = Marker::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "Shown");  // the inactive one is not a candidate
  EXPECT_EQ(Marker::Instance(), found);
  engine_.LoadSceneNow("Empty");
  // A cached pointer from the old scene would show here, since the empty scene has no marker to
  // replace it.
  EXPECT_EQ(Marker::Instance(), nullptr);
  engine_.LoadSceneNow("WithMarker");
  Marker* again = Marker::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name(), "Shown");
}

TEST_F(Managers, MainManagerReadsStoredCoinsWhenMade) {
  // The balance has to be stored before the first GetInstance call, because that call creates the
  // manager, which reads it then.
  engine::Prefs::SetInt("coins", 42);
  engine_.LoadSceneNow("Empty");
  ASSERT_NE(MainManager::GetInstance(), nullptr);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), 42);
}

TEST_F(Managers, CoinsEarnedPlaysTheGainAnimationForItsAmount) {
  struct Case {
    int amount;
    const char* state;
  };
  // Amounts 1, 3, 5 and 10 have an animation of their own; 2 and 7 lie between them and show that
  // no nearest match is played.
  const Case cases[] = {{1, "Base Layer.OneWormEaten"},   {3, "Base Layer.ThreeWormsEaten"},
                        {5, "Base Layer.FiveWormsEaten"}, {10, "Base Layer.TenWormsEaten"},
                        {2, "Base Layer.Idle"},           {7, "Base Layer.Idle"}};
  engine_.LoadSceneNow("Scene1");
  engine_.Step();
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  // The balance carries over from case to case, so the expectation is a running sum: after the
  // gains of 1 and 3 it is 4 above the start.
  int expected = main->GetCoins();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    MoneyBar* bar = MoneyBar::Instance();
    ASSERT_NE(bar, nullptr);
    bar->animator->Play("Base Layer.Idle");  // amounts without an animation leave it idle
    main->CoinsEarned(c.amount);
    expected += c.amount;
    EXPECT_EQ(bar->animator->currentStateName(), c.state);
    EXPECT_EQ(main->GetCoins(), expected);
    EXPECT_EQ(engine::Prefs::GetInt("coins"), expected);
  }
}

TEST_F(Managers, NothingIsEarnedOrStoredForZeroOrLess) {
  engine_.LoadSceneNow("Empty");
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  for (int amount : {0, -1, -10}) {
    main->CoinsEarned(amount);
    EXPECT_EQ(main->GetCoins(), 0);
    // A missing key proves more than a stored 0 would: the call returned without writing at all.
    EXPECT_FALSE(engine::Prefs::HasKey("coins"));
  }
}

// The two starting values reach the limit in different ways. 2147483645 is already above it when
// loaded, while kMaxCoins - 2 is valid and passes it only when 3 is added.
TEST_F(Managers, CoinsStopAtTheMaximumWhateverTheStoreHeld) {
  // A store (or a restored pack) holding coins near the int32 top: a gain used to wrap negative.
  for (const int32_t stored : {2147483645, saved::kMaxCoins - 2}) {
    engine::Prefs::SetInt("coins", stored);
    engine_.LoadSceneNow("Empty");
    MainManager* main = MainManager::GetInstance();
    ASSERT_NE(main, nullptr);
    // The manager survives the scene load, so in the second pass GetInstance returns the one from
    // the first; without this reload it would keep the old balance.
    main->LoadFromSaves();
    main->CoinsEarned(3);
    EXPECT_EQ(main->GetCoins(), saved::kMaxCoins) << stored;
    EXPECT_EQ(engine::Prefs::GetInt("coins"), saved::kMaxCoins) << stored;
    main->CoinsEarned(10);
    EXPECT_EQ(main->GetCoins(), saved::kMaxCoins) << stored;
  }
}

TEST_F(Managers, CoinsSpentStoresTheNewBalance) {
  engine::Prefs::SetInt("coins", 30);
  engine_.LoadSceneNow("Empty");
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  main->CoinsSpent(12);
  EXPECT_EQ(main->GetCoins(), 18);
  EXPECT_EQ(engine::Prefs::GetInt("coins"), 18);
}

TEST_F(Managers, RestartTypeIsReadOnceAfterTheSceneLoad) {
  engine_.LoadSceneNow("Empty");
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetCurrentRestartType(), RT_None);
  main->Restart(RT_Feeding);
  engine_.Step();
  // The first read hands over the type and clears it, so a second read in the same scene sees
  // RT_None.
  EXPECT_EQ(main->GetCurrentRestartType(), RT_Feeding);
  EXPECT_EQ(main->GetCurrentRestartType(), RT_None);
}

TEST_F(Managers, RestartLoadsTheSceneForEachValueWithNormalTimeAndPitch) {
  struct Case {
    RestartType type;
    const char* scene;
  };
  const Case cases[] = {{RT_None, "Scene1"},   {RT_Skins, "Scene1"},    {RT_Gameplay, "Scene1"},
                        {RT_Levels, "Scene1"}, {RT_Feeding, "Feeding"}, {RT_Football, "Football"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    engine_.LoadSceneNow("Empty");
    MainManager* main = MainManager::GetInstance();
    ASSERT_NE(main, nullptr);
    // Time scale and pitch are moved away from 1 first; otherwise a restart that forgot to reset
    // them would still pass.
    engine::Time::SetTimeScale(0.5f);
    MusicManager::GetInstance()->SetPitch(0.8f);
    main->Restart(c.type);
    EXPECT_EQ(engine_.activeSceneName(), "Empty");  // the load waits for the end of the frame
    engine_.Step();
    EXPECT_EQ(engine_.activeSceneName(), c.scene);
    EXPECT_EQ(engine_.timeScale(), 1.0f);
    EXPECT_EQ(MusicManager::GetInstance()->pitch(), 1.0f);
    // The result is dropped on purpose: reading clears the type, so the next case does not start
    // with this one's.
    main->GetCurrentRestartType();
  }
}

TEST_F(Managers, BootChainReachesTheLevelSceneAfterTwoSeconds) {
  engine_.LoadSceneNow("LogoScene");
  // Logos starts in the first frame and waits 2 s of 0.1 s frames.
  engine_.RunFrames(20);
  EXPECT_EQ(engine_.activeSceneName(), "LogoScene");
  // Twenty frames of 0.1 s still show the logo. The 21st loads the boot scene, at 2.1 s, and the
  // 22nd goes on to the level scene.
  engine_.Step();
  EXPECT_EQ(engine_.activeSceneIndex(), kBootSceneIndex);
  EXPECT_NEAR(engine_.time(), 2.1, 1e-9);
  engine_.Step();
  EXPECT_EQ(engine_.activeSceneName(), "Scene1");
  // The boot scene brought up the advertising and online managers, and no others.
  engine::GameObject* holder = engine_.FindByName("GameManagers", true);
  ASSERT_NE(holder, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < holder->transform().childCount(); ++i) {
    names.push_back(holder->transform().GetChild(i)->gameObject()->name());
  }
  // The whole list is compared, so an extra manager fails the test, and so does a change in the
  // order they were created under the holder.
  EXPECT_EQ(names, (std::vector<std::string>{"AdsManager", "OnlineManager"}));
}

}  // namespace
