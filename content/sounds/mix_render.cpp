/*
 * Turns a text script of timed sounds into samples by driving the engine's mixer in short steps,
 * and writes samples out as a WAV file. ParseMixScript checks each value and hands back the starts
 * in time order, which RenderMix relies on as it walks them once with a single index. RenderClip
 * wraps one name in a script and takes the same path. Parsing and writing report failure through
 * their result and an error text; rendering reports none and passes over names the bank does not
 * know.
 */
#include "content/sounds/mix_render.h"

#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace content {
namespace {

constexpr int kRate = engine::kAudioSampleRate;
constexpr int kBuffer = 48;            // frames a render call: 1 ms, the resolution of the gain trace
constexpr double kTailSeconds = 0.05;  // after the last sound, for the limiter's delay and a little air
constexpr double kLongestScript = 600.0;

// Carriage returns count as blanks, so a script with Windows line ends parses the same. The words
// are views into the line and last only as long as the script text; trailing blanks give no empty
// word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// strtod rather than from_chars: the web build's library has no floating-point from_chars.
bool Number(std::string_view word, double& value) {
  const std::string text(word);
  char* end = nullptr;
  // The whole word must be consumed, so 1.5s fails, and isfinite turns down inf, nan and overflow.
  // The value is written even on failure, so callers test the result first.
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

std::optional<MixScript> ParseMixScript(std::string_view text, std::string& error) {
  MixScript script;
  int number = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    // With no newline left, find gives npos, the largest size, and min picks the end of the text;
    // at then steps past the size and ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (words[0] == "music") {
      if (words.size() != 2 || (words[1] != "normal" && words[1] != "fog")) {
        error = where + "\"music\" takes one word, normal or fog";
        return std::nullopt;
      }
      if (!script.music.empty()) {
        error = where + "a second music line; a mix has one music";
        return std::nullopt;
      }
      script.music = "music_" + std::string(words[1]);
      continue;
    }
    if (words.size() < 2 || words.size() > 4) {
      error = where + "expected SECONDS CLIP [VOLUME [PITCH]] or music normal|fog";
      return std::nullopt;
    }
    MixStart start;
    double value = 0.0;
    if (!Number(words[0], value) || value < 0.0 || value > kLongestScript) {
      error = where + "\"" + std::string(words[0]) + "\" is not a time in seconds from 0 to " +
              std::to_string(static_cast<int>(kLongestScript));
      return std::nullopt;
    }
    start.seconds = value;
    if (!SoundBank::Find(words[1])) {
      error = where + "there is no sound named \"" + std::string(words[1]) +
              "\" (sound_render --list names them)";
      return std::nullopt;
    }
    start.clip = std::string(words[1]);
    if (words.size() > 2) {
      if (!Number(words[2], value) || value < 0.0 || value > 1.0) {
        error = where + "volume \"" + std::string(words[2]) + "\" is not a number from 0 to 1";
        return std::nullopt;
      }
      start.volume = static_cast<float>(value);
    }
    if (words.size() > 3) {
      // The floor also keeps the pitch above zero, because RenderMix divides a clip's duration by
      // it.
      if (!Number(words[3], value) || value < 1.0 / 64 || value > 8.0) {
        error = where + "pitch \"" + std::string(words[3]) + "\" is not a number from 0.015625 to 8";
        return std::nullopt;
      }
      start.pitch = static_cast<float>(value);
    }
    script.starts.push_back(std::move(start));
  }
  // A stable sort keeps starts at the same time in script order, so they reach the mixer in the
  // order written.
  std::stable_sort(script.starts.begin(), script.starts.end(),
                   [](const MixStart& a, const MixStart& b) { return a.seconds < b.seconds; });
  return script;
}

Render RenderMix(const MixScript& script, SoundBank& bank, const MixRenderOptions& options) {
  engine::AudioMixerDef def = engine::DefaultAudioMixerDef();
  def.limiter = options.limiter;
  engine::AudioMixer mixer(def);

  double seconds = options.seconds;
  if (seconds <= 0.0) {
    // A start ends at its time plus its duration over its pitch: a 2 s clip at 1 s with pitch 2
    // ends at 2 s, and the tail makes it 2.05 s, or 98400 frames.
    for (const MixStart& s : script.starts) {
      if (const auto clip = bank.Get(s.clip))
        seconds = std::max(seconds, s.seconds + clip->Duration() / s.pitch);
    }
    // Music sets the length only when no start did; otherwise it loops under the starts and is cut
    // where they end.
    if (seconds <= 0.0 && !script.music.empty()) {
      if (const auto clip = bank.Get(script.music)) seconds = clip->Duration();
    }
    seconds += kTailSeconds;
  }
  const auto total = static_cast<int64_t>(std::ceil(seconds * kRate));

  Render render;
  render.stereo.assign(static_cast<std::size_t>(2 * total), 0.0f);
  if (!script.music.empty()) {
    if (const SoundInfo* info = SoundBank::Find(script.music)) {
      (void)mixer.Play(bank.Get(script.music), info->group, {.loop = true});
    }
  }
  // The index only moves forward, so a script built by hand must already be in time order. Starts
  // that fall at or after total are not played.
  std::size_t next = 0;
  int64_t frame = 0;
  while (frame < total) {
    // Every start due by this frame goes in before it is mixed.
    while (next < script.starts.size() &&
           static_cast<int64_t>(std::llround(script.starts[next].seconds * kRate)) <= frame) {
      const MixStart& s = script.starts[next++];
      if (const SoundInfo* info = SoundBank::Find(s.clip)) {
        (void)mixer.Play(bank.Get(s.clip), info->group,
                         {.volume = s.volume, .pitch = s.pitch, .loop = info->loop});
      }
    }
    int64_t until = std::min(total, frame + kBuffer);
    if (next < script.starts.size()) {
      // The loop above leaves only starts later than this frame, and the max keeps the step at one
      // frame or more, so the outer loop always advances.
      until = std::min(
          until,
          std::max(frame + 1, static_cast<int64_t>(std::llround(script.starts[next].seconds * kRate))));
    }
    mixer.Render(render.stereo.data() + 2 * frame, static_cast<int>(until - frame));
    mixer.Update();
    frame = until;
    if (frame % kBuffer == 0) render.limiterGain.push_back(mixer.LimiterGain());
  }
  mixer.StopAll();
  return render;
}

Render RenderClip(std::string_view name, SoundBank& bank, const MixRenderOptions& options) {
  MixScript script;
  // An unknown name leaves the script empty, and with no length asked for the result is 0.05 s of
  // silence.
  if (SoundBank::Find(name)) script.starts.push_back({.clip = std::string(name)});
  return RenderMix(script, bank, options);
}

bool WriteWav(const std::string& path, const std::vector<float>& stereo, bool asFloat, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = "cannot open \"" + path + "\" for writing";
    return false;
  }
  // Format 3 is IEEE float and 1 is integer PCM in the WAV header.
  const uint16_t channels = 2, bits = asFloat ? 32 : 16, format = asFloat ? 3 : 1;
  const uint32_t rate = kRate, blockAlign = channels * bits / 8, byteRate = rate * blockAlign;
  const auto dataBytes = static_cast<uint32_t>(stereo.size() * (bits / 8));
  // Writes the value's bytes in the host's order; WAV wants little-endian, so this needs a
  // little-endian host.
  auto put = [&](auto value) { out.write(reinterpret_cast<const char*>(&value), sizeof(value)); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  put(static_cast<uint32_t>(36 + dataBytes));
  out.write("WAVEfmt ", 8);
  put(uint32_t{16});
  put(format);
  put(channels);
  put(rate);
  put(byteRate);
  put(static_cast<uint16_t>(blockAlign));
  put(bits);
  out.write("data", 4);
  put(dataBytes);
  for (float s : stereo) {
    if (asFloat) {
      put(s);
    } else {
      // Clamped before scaling, since a sample over full scale would not fit 16 bits. 0.5 becomes
      // 16383.5 and rounds to 16384; -1 gives -32767. The float branch writes samples unclamped.
      put(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    }
  }
  // Buffered data may fail only when flushed. The stream's error state sticks, so this one test
  // covers the writes above too.
  out.flush();
  if (!out) {
    error = "writing \"" + path + "\" failed";
    return false;
  }
  return true;
}

}  // namespace content
