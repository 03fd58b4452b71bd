#pragma once
// The object the host calls with its results as JSON text; the host link makes sure that happens
// on the main loop, so the bridge's pending completions need no lock.

#include "engine/host/host.h"

#include <string>

class ExActivityListener final : public engine::host::Listener {
 public:
  void sendToGame(const std::string& ss) override;
};
