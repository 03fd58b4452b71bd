#pragma once
// A bare engine with the host bridge and the advertising manager, optionally behind a simulated
// host that answers only when told to, and the web client's settings.

#include "content/scenes/ads_manager_template.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"
#include "engine/store/prefs.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"
#include "publisher/const.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class AdsRig : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.125;

  AdsRig()
      : engine_(Options()), audio_(engine_, /*silent=*/true, [](std::string_view) {
          return std::shared_ptr<const engine::AudioClip>();
        }) {
    RegisterAdsManagerTemplate(engine_);
    Const::ResetSwitchesForTests();
  }
  ~AdsRig() override { Const::ResetSwitchesForTests(); }

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  // Makes the bridge (behind a simulated host when asked) and runs its first frame.
  AdsManagerInfo& Boot(bool withHost, engine::Config config = engine::DefaultConfig()) {
    services_.emplace(engine_, std::move(config));
    if (withHost) {
      link_.emplace(engine_, std::make_unique<engine::host::SimulatedHost>(-1));
      sim_ = static_cast<engine::host::SimulatedHost*>(&link_->host());
    }
    AdsManagerInfo::Ensure();
    engine_.Step();
    return *AdsManagerInfo::Instance;
  }
  AdsManagerInfo& bridge() { return *AdsManagerInfo::Instance; }
  AdsManager& ads() { return *AdsManager::GetInstance(); }

  // A message from the host, read by the game in the next frame.
  void HostSays(const std::string& text) {
    link_->Post(text);
    engine_.Step();
  }
  // An order to the simulated host, and the frame the game reads its answer in.
  void HostAnswers(engine::host::SimulatedHost::Answer answer) {
    ASSERT_TRUE(sim_->Order(answer));
    engine_.Step();
  }
  void Frames(int n) { engine_.RunFrames(n); }

  engine::ScopedPrefs prefs_;
  engine::Engine engine_;
  engine::AudioSystem audio_;
  std::optional<Services> services_;
  std::optional<engine::host::HostLink> link_;  // after the engine: it unhooks from it first
  engine::host::SimulatedHost* sim_ = nullptr;
};
