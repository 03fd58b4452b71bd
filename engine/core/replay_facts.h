#pragma once
// Outcomes a run cannot reproduce from its recorded input alone, such as a server's verdict on
// text that is never written to a replay. The game reports each as it happens; a recording
// writes it down with its frame, and a replay hands it back to the game's handler in that frame.

#include <functional>
#include <string>
#include <string_view>

namespace engine::ReplayFacts {

using Handler = std::function<void(std::string_view value)>;
using Recorder = std::function<void(std::string_view name, std::string_view value)>;

// The game: this happened (recorded when a recording runs; nothing otherwise).
void Report(std::string_view name, std::string_view value);
// The game: how a replay applies a fact of this name. An empty handler removes it.
void Handle(const std::string& name, Handler handler);

// The recorder: hears every Report while set. Empty to stop.
void SetRecorder(Recorder recorder);
// The replayer: applies a recorded fact; false when nothing handles that name.
bool Apply(std::string_view name, std::string_view value);

}  // namespace engine::ReplayFacts
