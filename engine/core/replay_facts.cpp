#include "engine/core/replay_facts.h"

#include <map>

namespace engine::ReplayFacts {
namespace {

// Main loop only, like everything that reports or applies facts.
struct State {
  std::map<std::string, Handler, std::less<>> handlers;
  Recorder recorder;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

void Report(std::string_view name, std::string_view value) {
  if (Current().recorder) Current().recorder(name, value);
}

void Handle(const std::string& name, Handler handler) {
  if (handler) {
    Current().handlers[name] = std::move(handler);
  } else {
    Current().handlers.erase(name);
  }
}

void SetRecorder(Recorder recorder) { Current().recorder = std::move(recorder); }

bool Apply(std::string_view name, std::string_view value) {
  const auto it = Current().handlers.find(name);
  if (it == Current().handlers.end()) return false;
  // A copy: the handler may replace itself (a scene load destroys and remakes its owner).
  const Handler handler = it->second;
  handler(value);
  return true;
}

}  // namespace engine::ReplayFacts
