#pragma once
// The web client and the loaded settings that the publisher's components use. The app (or a test)
// makes one Services for the engine's lifetime; it polls the client once per frame.

#include "engine/config/config.h"
#include "engine/core/engine.h"
#include "engine/net/http_client.h"

class Services {
 public:
  // Makes the client (trusting config.caBundle) and hooks its polling into the engine's frame.
  // The engine must outlive this object.
  Services(engine::Engine& engine, engine::Config config);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The client of the Services that is alive, or nullptr when there is none (then every caller
  // logs and keeps its state).
  static engine::HttpClient* Client();
  // The loaded settings, or the defaults when no Services is alive.
  static const engine::Config& Settings();

  // Set when no settings name a server and the game's own services could not start: a request
  // can then only fail, and the identity form says that instead of naming a network fault.
  void SetNoServer(bool none) { noServer_ = none; }
  // Whether the Services that is alive has no server to ask (false when there is none alive).
  static bool NoServer();

  engine::HttpClient& client() { return client_; }
  const engine::Config& config() const { return config_; }

 private:
  engine::Engine& engine_;
  engine::Config config_;
  engine::HttpClient client_;
  engine::Engine::HookId pollHook_ = 0;
  Services* previous_ = nullptr;  // a test may nest one inside another
  bool noServer_ = false;
};
