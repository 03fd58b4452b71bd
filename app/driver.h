#pragma once
// The automation driver: one JSON object per line in, one JSON object per line
// out. Tests, QA scripts and bug reports drive the real game through it. Each
// module adds the operations it owns (clicks, typing, game state, pictures).

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class Driver {
 public:
  // A handler reads the request and fills the reply; it returns an error text
  // (empty on success). "ok" is added by the driver.
  using Operation = std::function<std::string(const nlohmann::json& request, nlohmann::json& reply)>;

  explicit Driver(engine::Engine& engine);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  void AddOperation(std::string name, Operation op);

  // Answers one line; never throws, whatever the line holds.
  std::string HandleLine(const std::string& line);
  // Reads lines until end of input, "quit", or the game quitting by itself; answers each on `out`.
  void Serve(std::istream& in, std::ostream& out);
  bool quitRequested() const { return quit_; }

 private:
  std::string Step(const nlohmann::json& request, nlohmann::json& reply);
  std::string Pointer(const nlohmann::json& request, nlohmann::json& reply);
  // Window coordinates (what the requests and the tree use) less this are screen coordinates.
  engine::Vector2 ScreenOrigin() const;
  std::string Tap(const nlohmann::json& request, nlohmann::json& reply);
  std::string KeyOp(const nlohmann::json& request, nlohmann::json& reply);
  std::string Wheel(const nlohmann::json& request, nlohmann::json& reply);
  std::string Tree(const nlohmann::json& request, nlohmann::json& reply);
  std::string Prefs(const nlohmann::json& request, nlohmann::json& reply);
  std::string LogOp(const nlohmann::json& request, nlohmann::json& reply);
  void StepFrames(int frames);

  engine::Engine& engine_;
  std::map<std::string, Operation> operations_;
  std::vector<engine::LogLine> log_;
  engine::Log::Sink previousSink_;
  bool pendingPointerUp_ = false;
  engine::Vector2 pendingUpAt_;
  std::vector<engine::Key> pendingKeyUps_;
  bool quit_ = false;
};
