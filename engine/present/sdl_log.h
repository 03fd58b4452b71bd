#pragma once
// SDL's own messages through the engine's log, so they follow its levels and threshold
// instead of going to the terminal by themselves.

namespace engine {

// From now on SDL's errors and warnings become warning lines ("SDL: ..."), the rest info.
void ForwardSdlLog();

}  // namespace engine
