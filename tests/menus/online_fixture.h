#pragma once
// An engine with the game's templates and a store of its own, in which the online manager can
// be made, fed answers of the time server and stepped frame by frame.

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"
#include "engine/store/prefs.h"
#include "menus/online_manager.h"

#include <gtest/gtest.h>

#include <string>

class OnlineTest : public ::testing::Test {
 protected:
  // 1/16 s frames add up exactly, so fractions of a second on the clock are exact too.
  static constexpr double kFrame = 1.0 / 16;

  OnlineTest() : engine_(Options()) { RegisterGameContent(engine_); }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kFrame;
    return o;
  }

  OnlineManager& Online() {
    OnlineManager* online = OnlineManager::GetInstance();
    EXPECT_NE(online, nullptr);
    return *online;
  }
  // What the time loop hands the manager for a good reply carrying `seconds`.
  static engine::HttpResponse TimeReply(const std::string& body, bool ok = true) {
    engine::HttpResponse r;
    r.ok = ok;
    r.status = ok ? 200 : 500;
    r.body = body;
    return r;
  }
  void Seconds(double s) { engine_.RunFrames(static_cast<int>(s / kFrame + 0.5)); }

  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
};
