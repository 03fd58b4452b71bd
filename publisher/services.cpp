/*
 * Keeps the live Services in g_current, which the static accessors read. Each constructor saves
 * the previous pointer and the destructor restores it, so nested objects behave as a stack.
 */
#include "publisher/services.h"

#include <cassert>
#include <utility>

namespace {

Services* g_current = nullptr;

engine::HttpClientSettings ClientSettings(const engine::Config& config) {
  engine::HttpClientSettings s;
  s.caBundle = config.caBundle;
  return s;
}

}  // namespace

Services::Services(engine::Engine& engine, engine::Config config)
    : engine_(engine), config_(std::move(config)), client_(ClientSettings(config_)), previous_(g_current) {
  // Polled before the updates, so a reply that arrived is seen by components in this frame.
  pollHook_ = engine_.AddHook(engine::FramePhase::AfterInput, [this] { client_.Poll(); });
  g_current = this;
}

Services::~Services() {
  assert(g_current == this && "Services objects must end in the reverse order they were made");
  // The hook captures this, so it must go before client_ is destroyed.
  engine_.RemoveHook(pollHook_);
  g_current = previous_;
}

engine::HttpClient* Services::Client() { return g_current ? &g_current->client_ : nullptr; }

const engine::Config& Services::Settings() {
  // Built on first use and kept, so the returned reference stays valid.
  static const engine::Config kDefaults = engine::DefaultConfig();
  return g_current ? g_current->config_ : kDefaults;
}
