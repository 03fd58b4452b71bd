#pragma once
// Sounds rendered offline through the game's own mixer and master limiter at the device rate, for
// listening and for measuring: one clip alone, or a mix script of starts over the level music. The
// sound_render tool and the audio tests share it, so what is measured is what is heard.

#include "content/sounds/sound_bank.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct MixStart {
  double seconds = 0.0;
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
};

// One start a line, `SECONDS CLIP [VOLUME [PITCH]]`, and at most one `music normal|fog` line that
// plays the level music from the start to the end; blank lines and lines from `#` on are skipped.
struct MixScript {
  std::vector<MixStart> starts;
  std::string music;  // the clip name ("music_normal", "music_fog"), empty for none
};

// The script, or nothing with `error` saying which line is wrong and why. Clip names are checked
// against the bank.
std::optional<MixScript> ParseMixScript(std::string_view text, std::string& error);

struct MixRenderOptions {
  bool limiter = true;  // off: the plain sum, clamped at full scale, frame for frame
  // Seconds to render; 0 renders until the last start has ended (one pass of a loop) and the
  // limiter has let it out.
  double seconds = 0.0;
};

struct Render {
  std::vector<float> stereo;       // interleaved, 48 kHz
  std::vector<float> limiterGain;  // the limiter's gain at the end of each millisecond
};

// Starts land on their exact frame: the mix is rendered up to each start and the start given to the
// mixer there, so starts at one time arrive in one buffer, as a burst does in play.
Render RenderMix(const MixScript& script, SoundBank& bank, const MixRenderOptions& options = {});
// One clip alone at full volume in its group (a loop plays one pass).
Render RenderClip(std::string_view name, SoundBank& bank, const MixRenderOptions& options = {});

// 16-bit PCM or 32-bit float stereo at 48 kHz; false with `error` when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& stereo, bool asFloat, std::string& error);

}  // namespace content
