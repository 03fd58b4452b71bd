#pragma once
// The real game behind the driver, for tests that speak to it only in JSON lines: an engine at
// 1/60 s frames with silent sound, touch input, the web client on the default settings and the
// game's driver operations. Each test loads the scene it starts in.

#include "app/driver.h"
#include "app/game_driver.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "publisher/services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>

class DriverGameRig : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }
  DriverGameRig()
      : audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_),
        services_(engine_, engine::DefaultConfig()),
        driver_(engine_) {
    pointer_.touchMode = true;
    AddGameOperations(driver_, engine_);
  }

  // The game's content registered and the start screen's scene loaded and run for a frame.
  void LoadStartScreen() {
    RegisterGameContent(engine_);
    engine_.LoadSceneNow("Scene1");
    engine_.Step();
  }

  // From the start screen, through the modes panel, presses the Start of `mode` ("Feeding", "Football").
  void StartMode(const std::string& mode) {
    Send({{"op", "step"}, {"seconds", 0.5}});
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/Modes"}});
    Send({{"op", "step"}, {"seconds", 0.6}});
    Send({{"op", "click"}, {"path", "Canvas/Modes/Panel/" + mode + "/Start"}});
  }

  // The answer to one request line; `ok` is what its "ok" must be.
  nlohmann::json Send(const nlohmann::json& request, bool ok = true) {
    const nlohmann::json reply = nlohmann::json::parse(driver_.HandleLine(request.dump()));
    EXPECT_EQ(reply.value("ok", false), ok) << request.dump() << " -> " << reply.dump();
    return reply;
  }

  // The `tree` node at `path` (with its `rect`, `visible`, a label's `text`), or null.
  static nlohmann::json FindNode(const nlohmann::json& nodes, const std::string& path) {
    for (const nlohmann::json& n : nodes) {
      if (n["path"] == path) return n;
      if (n.contains("children")) {
        nlohmann::json found = FindNode(n["children"], path);
        if (!found.is_null()) return found;
      }
    }
    return nullptr;
  }
  nlohmann::json Node(const std::string& path) { return FindNode(Send({{"op", "tree"}})["objects"], path); }

  static bool Has(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }

  // Pecks by the state alone until the end screen shows, the way a QA script plays: whenever
  // the seed under the beak is worth it, and now and then during the opening lesson to move it
  // on. `eachState` sees every state on the way; the last state is returned.
  nlohmann::json PlayToTheEnd(const std::function<void(const nlohmann::json&)>& eachState = nullptr) {
    nlohmann::json state;
    for (int i = 0; i < 3000; ++i) {
      state = Send({{"op", "state"}});
      if (Has(state["panels"], "FinalScreen")) return state;
      if (eachState) eachState(state);
      const nlohmann::json& level = state["level"];
      bool peck = false;
      if (level.value("paused", true)) {
        peck = i % 40 == 39;
      } else {
        for (const nlohmann::json& seed : level.value("seeds", nlohmann::json::array())) {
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
    ADD_FAILURE() << "the level never ended";
    return state;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_{Options()};
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  Services services_;
  Driver driver_;
};
