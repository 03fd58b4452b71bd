#pragma once
// The native application the game may run inside (on a phone: the activity around it). The game
// hands it requests as dictionaries of text; it answers with JSON text, possibly from a thread of
// its own. HostLink queues those answers and hands them to the game's listener on the main loop.

#include "engine/core/engine.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::host {

// One request: key "cmd" holds the command code in decimal; some commands add keys.
using Request = std::map<std::string, std::string>;

// What the game gives the host to call back. Called on the main loop only (HostLink sees to it).
class Listener {
 public:
  virtual ~Listener() = default;
  virtual void sendToGame(const std::string& ss) = 0;
};

// Where a host puts its answers; safe to call from any thread.
class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Post(std::string message) = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // "none", "simulated", ... (for logs and the driver).
  virtual std::string_view kind() const = 0;
  // False when no host application is there: the game then completes requests itself.
  virtual bool attached() const = 0;
  virtual void sendToNative(const Request& dic) = 0;
  // Once per frame on the main loop, after the answers of earlier frames were delivered;
  // now is the unscaled game time in seconds.
  virtual void Update(double /*now*/) {}

  void Connect(Outbox* outbox) { outbox_ = outbox; }

 protected:
  // Queues an answer for the game (any thread).
  void PostAnswer(std::string message) const {
    if (outbox_ != nullptr) outbox_->Post(std::move(message));
  }

 private:
  Outbox* outbox_ = nullptr;
};

// The desktop default: nobody is there, every request is dropped.
class NoHost final : public Host {
 public:
  std::string_view kind() const override { return "none"; }
  bool attached() const override { return false; }
  void sendToNative(const Request& /*dic*/) override {}
};

// Owns the host for the engine's lifetime and delivers its answers. An answer posted during frame
// N (or between frames, from any thread) reaches the listener in frame N+1, in the AfterInput
// phase, in the order posted; answers with no listener set are dropped with a warning.
class HostLink final : public Outbox {
 public:
  // The engine must outlive this object.
  HostLink(Engine& engine, std::unique_ptr<Host> host);
  ~HostLink() override;
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  // The link alive now, or nullptr (the game then behaves as with no host).
  static HostLink* Current();

  Host& host() { return *host_; }
  const Host& host() const { return *host_; }
  // The game's listener (nullptr to let go of it); main loop only.
  void setListener(Listener* listener) { listener_ = listener; }
  Listener* listener() const { return listener_; }

  void Post(std::string message) override;
  // Answers waiting for the next frame.
  std::size_t Queued() const;

 private:
  void Deliver();

  Engine& engine_;
  std::unique_ptr<Host> host_;
  Listener* listener_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> inbox_;  // guarded by mutex_
  Engine::HookId hook_ = 0;
  HostLink* previous_ = nullptr;  // a test may nest one inside another
};

}  // namespace engine::host
