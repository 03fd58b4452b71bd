#pragma once
// The real game behind the driver, for tests that speak to it only in JSON lines: an engine at
// 1/60 s frames with silent sound, touch input, the web client on the default settings and the
// game's driver operations. Each test loads the scene it starts in.

#include "app/driver.h"
#include "app/game_driver.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "publisher/services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

  // The answer to one request line; `ok` is what its "ok" must be.
  nlohmann::json Send(const nlohmann::json& request, bool ok = true) {
    const nlohmann::json reply = nlohmann::json::parse(driver_.HandleLine(request.dump()));
    EXPECT_EQ(reply.value("ok", false), ok) << request.dump() << " -> " << reply.dump();
    return reply;
  }

  engine::ScopedPrefs prefs_;
  GameResources resources_;
  engine::Engine engine_{Options()};
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  Services services_;
  Driver driver_;
};
