// The driver plays the real game the way a QA script would: only JSON lines in
// and out, from the first scene to the second level.

#include "app/driver.h"
#include "app/game_driver.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/saved_state.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

class DriverGameTest : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }
  DriverGameTest()
      : audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_),
        services_(engine_, engine::DefaultConfig()),
        driver_(engine_) {
    pointer_.touchMode = true;
    AddGameOperations(driver_, engine_);
    // A verified adult: the identity screen goes on by itself after its notice.
    saved::Set(saved::UnderAge, 1);
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
  }

  json Send(const json& request) {
    const json reply = json::parse(driver_.HandleLine(request.dump()));
    EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << reply.dump();
    return reply;
  }
  static bool Has(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_{Options()};
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  Services services_;
  Driver driver_;
};

TEST_F(DriverGameTest, BootPlayLevelZeroWinAndGoOnToLevelOne) {
  Send({{"op", "step"}, {"seconds", 6}});
  json state = Send({{"op", "state"}});
  ASSERT_EQ(state["scene"], "Scene1");
  ASSERT_TRUE(Has(state["panels"], "StartScreen")) << state["panels"].dump();

  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Play"}});
  // Play by the state alone: peck whenever the seed under the beak is worth it;
  // a tap also ends the opening lesson once it may be skipped.
  bool ended = false;
  for (int i = 0; i < 3000 && !ended; ++i) {
    state = Send({{"op", "state"}});
    ended = Has(state["panels"], "FinalScreen");
    const json& level = state["level"];
    bool peck = false;
    if (level.value("paused", true)) {
      peck = i % 40 == 39;  // a tap now and then moves the lesson on
    } else {
      for (const json& seed : level.value("seeds", json::array())) {
        const int type = seed["type"], st = seed["state"];
        if (seed["underBeak"].get<bool>() && seed["opened"].get<bool>() && (type != 1 || st == 2))
          peck = true;
      }
    }
    if (peck) {
      Send({{"op", "key"}, {"key", "Space"}, {"action", "press"}});
    } else {
      Send({{"op", "step"}, {"frames", 1}});
    }
  }
  ASSERT_TRUE(ended) << "the level never ended";
  Send({{"op", "step"}, {"seconds", 3}});  // the stars light up
  state = Send({{"op", "state"}});
  EXPECT_GT(state["stars"].get<std::string>()[0], '0');
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["lastLevelUnlocked"]["value"], 1);

  Send({{"op", "click"}, {"path", "Canvas/FinalScreen/Buttons/Continue"}});
  Send({{"op", "step"}, {"seconds", 2}});
  state = Send({{"op", "state"}});
  EXPECT_EQ(state["scene"], "Scene1");
  EXPECT_EQ(state["level"]["levelNumber"], 1);
  EXPECT_EQ(Send({{"op", "prefs"}})["prefs"]["currentLevelNumber"]["value"], 1);
}

}  // namespace
