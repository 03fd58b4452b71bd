#include "engine/host/host.h"

#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"

#include <cassert>
#include <utility>

namespace engine::host {
namespace {

HostLink* g_current = nullptr;

}  // namespace

HostLink::HostLink(Engine& engine, std::unique_ptr<Host> host)
    : engine_(engine), host_(host ? std::move(host) : std::make_unique<NoHost>()), previous_(g_current) {
  host_->Connect(this);
  hook_ = engine_.AddHook(FramePhase::AfterInput, [this] { Deliver(); });
  g_current = this;
}

HostLink::~HostLink() {
  assert(g_current == this && "HostLink objects must end in the reverse order they were made");
  engine_.RemoveHook(hook_);
  host_->Connect(nullptr);
  g_current = previous_;
}

HostLink* HostLink::Current() { return g_current; }

void HostLink::Post(std::string message) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(std::move(message));
}

std::size_t HostLink::Queued() const {
  std::lock_guard lock(mutex_);
  return inbox_.size();
}

void HostLink::Deliver() {
  // Taken out whole under the lock, so answers posted while the listener runs (by it, or by the
  // host's own thread) wait for the next frame instead of being read half-way.
  std::vector<std::string> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(inbox_);
  }
  for (const std::string& message : batch) {
    if (listener_ == nullptr) {
      Log::Warning("host message dropped, the game has no listener set: " + LogExcerpt(message));
      continue;
    }
    listener_->sendToGame(message);
  }
  host_->Update(engine_.unscaledTime());
}

}  // namespace engine::host
