#pragma once
// One start of the game for the identity tests: an engine at 0.125 s frames on the identity
// scene, with pointer dispatch and the real web client pointed at the given services.

#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/core/engine.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/rect_transform.h"
#include "publisher/id_verificantion.h"
#include "publisher/services.h"
#include "publisher/timer_manager.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class GameStart {
 public:
  static constexpr double kDt = 0.125;

  GameStart(GameResources& resources, engine::Config config)
      : engine_(Options()),
        audio_(engine_, /*silent=*/true,
               [&resources](std::string_view name) { return resources.sounds().Get(name); }),
        pointer_(engine_),
        services_(engine_, std::move(config)) {
    pointer_.touchMode = true;
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
    form_ = engine_.FindObjectOfType<IDVerificantion>();
  }

  // Settings that send the identity check to `identityServer`.
  static engine::Config ConfigFor(const std::string& identityServer, const std::string& caBundle = "") {
    engine::Config c = engine::DefaultConfig();
    c.identityServer = identityServer;
    c.recordServer = identityServer;
    c.caBundle = caBundle;
    return c;
  }

  engine::Engine& engine() { return engine_; }
  // The form, or nullptr once its scene is gone.
  IDVerificantion* form() const { return form_.get(); }
  TimerManager* timers() const { return TimerManager::Instance.get(); }
  const std::string& scene() const { return engine_.activeSceneName(); }
  double time() const { return engine_.time(); }

  void Frames(int n) { engine_.RunFrames(n); }
  // Steps until the game time reaches t.
  void RunUntilTime(double t) {
    while (engine_.time() < t - 1e-9) engine_.Step();
  }
  // Steps, sleeping a little between frames, until done() holds or 10 s of real time pass.
  bool StepUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      engine_.Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until no verification request is out; false when the form went away or time ran out.
  bool WaitForReplies() {
    return StepUntil([this] { return form() == nullptr || form()->requestsInFlight() == 0; });
  }

  // A finger press and release at the centre of the object on screen, one frame each.
  void Tap(engine::GameObject* target) {
    const engine::Vector2 at = target->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    engine_.input().QueuePointerDown(at);
    engine_.Step();
    engine_.input().QueuePointerUp(at);
    engine_.Step();
  }
  // Text arriving in one piece, as a paste does.
  void Paste(std::string_view text) {
    engine_.input().QueueText(text);
    engine_.Step();
  }

  // A key pressed for one frame and let go on the next.
  void Press(engine::Key key) {
    engine_.input().QueueKeyDown(key);
    engine_.Step();
    engine_.input().QueueKeyUp(key);
    engine_.Step();
  }

  // Fills the form's fields directly and presses confirm from inside a frame, as the button does.
  void Confirm(const std::string& name, const std::string& number) {
    form()->nameInput->SetText(name);
    form()->idInput->SetText(number);
    engine::GameObject::Create("(confirm)")->AddComponent<Caller>([this](Caller& c) { c.form = form_; });
    engine_.Step();
  }

  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  bool ErrorShown() const { return Shown(form()->errorTxt->gameObject()); }
  std::string ErrorText() const { return form()->errorTxt->text; }

 private:
  struct Caller : engine::Component {
    engine::Ref<IDVerificantion> form;
    void Update() override {
      if (form) form->confirmOnClick();
      engine::Destroy(gameObject());
    }
  };

  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = kDt;
    o.maxDeltaTime = kDt;
    return o;
  }

  engine::Engine engine_;
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  Services services_;  // after the engine: it unhooks from it first
  engine::Ref<IDVerificantion> form_;
};
