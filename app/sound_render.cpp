// sound_render: every sound of the game rendered to a WAV file through the game's own mixer and
// master limiter, for listening to one clip or to a pile-up over the music, and a table of their
// measured loudness. content/sounds/README.md shows the uses.

#include "content/sounds/loudness.h"
#include "content/sounds/mix_render.h"
#include "content/sounds/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns one command line into either a listing on standard output or a WAV file with a line of
// measurements. The main function picks the mode by its first word and the exact number of
// arguments. Both rendering modes hand their result to Write, which saves the samples and then
// measures those same samples, while Table measures the bank's clips directly and writes no file.
// The exit status is 0 on success and 2 for a bad command line or a reported failure.
constexpr const char* kUsage =
    "usage: sound_render --list\n"
    "       sound_render --table\n"
    "       sound_render [--float] --clip NAME OUT.wav\n"
    "       sound_render [--float] --mix FILE OUT.wav\n"
    "A mix FILE has one start a line, SECONDS CLIP [VOLUME [PITCH]], and may have one line\n"
    "music normal|fog to play the level music under it. WAV files are 48 kHz stereo, 16-bit\n"
    "unless --float (32-bit float).\n";

// Returns the exit status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "sound_render: " << message << "\n";
  return 2;
}

int Write(const content::Render& render, const std::string& path, bool asFloat) {
  std::string error;
  if (!content::WriteWav(path, render.stereo, asFloat, error)) return Fail(error);
  // Samples are interleaved left and right, so 96000 values are 48000 frames, or 1.00 s.
  const double seconds = static_cast<double>(render.stereo.size() / 2) / 48000.0;
  // Starts at unity gain, so a render the limiter never touched reports 0 dB.
  float least = 1.0f;
  int heldDown = 0;  // milliseconds the limiter took more than 1 dB off
  for (float g : render.limiterGain) {
    least = std::min(least, g);
    // 0.891 is about 10^(-1/20), a cut of 1 dB. Each gain below it adds one, so the printed
    // milliseconds rely on one gain value per millisecond.
    heldDown += g < 0.891f;
  }
  // A least gain of 0.5 prints as 6.0 dB. At unity the product is negative zero, which max turns
  // into plain 0.0.
  std::printf(
      "%s: %.2f s, %.1f LUFS momentary, %.1f LUFS integrated, %.2f dBTP; the limiter took %.1f dB "
      "off at most, over 1 dB for %d ms\n",
      path.c_str(), seconds, content::MomentaryLoudness(render.stereo, 2, false),
      content::IntegratedLoudness(render.stereo, 2), content::TruePeakDb(render.stereo, 2),
      std::max(0.0, -20.0 * std::log10(least)), heldDown);
  return 0;
}

// Each clip as it comes out of the mixer alone: what the levels in content/sounds/README.md are set by.
int Table(content::SoundBank& bank) {
  std::printf(
      "| name | target (LUFS) | momentary (LUFS) | integrated (LUFS) | true peak (dBTP) "
      "|\n|---|---|---|---|---|\n");
  for (const content::SoundInfo& info : content::SoundBank::Sounds()) {
    const auto clip = bank.Get(info.name);
    // A sound the bank gives no clip for gets no row, and the table goes on.
    if (!clip) continue;
    std::printf("| `%s` | %.0f | %.1f | %.1f | %.2f |\n", std::string(info.name).c_str(), info.loudness,
                content::MomentaryLoudness(clip->Samples(), clip->Channels(), info.loop),
                content::IntegratedLoudness(clip->Samples(), clip->Channels()),
                content::TruePeakDb(clip->Samples(), clip->Channels()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool asFloat = false;
  // Accepted only as the first argument; removing it lets the counts and positions below hold with
  // or without it.
  if (!args.empty() && args[0] == "--float") {
    asFloat = true;
    args.erase(args.begin());
  }
  // Answered before the bank is built, since the list needs only the static table of sounds.
  if (args.size() == 1 && args[0] == "--list") {
    for (const content::SoundInfo& info : content::SoundBank::Sounds()) {
      std::printf("%s\t%s\t%s\n", std::string(info.name).c_str(), info.loop ? "loop" : "once",
                  std::string(info.use).c_str());
    }
    return 0;
  }
  content::SoundBank bank;
  if (args.size() == 1 && args[0] == "--table") return Table(bank);
  if (args.size() == 3 && args[0] == "--clip") {
    // Checked before rendering, so a mistyped name leaves no output file.
    if (!content::SoundBank::Find(args[1]))
      return Fail("there is no sound named \"" + args[1] + "\" (sound_render --list names them)");
    return Write(content::RenderClip(args[1], bank), args[2], asFloat);
  }
  if (args.size() == 3 && args[0] == "--mix") {
    std::ifstream in(args[1]);
    if (!in) return Fail("cannot read mix file \"" + args[1] + "\"");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = content::ParseMixScript(text.str(), error);
    if (!script) return Fail(args[1] + ", " + error);
    // A script with only a music line passes; one with neither music nor starts is refused.
    if (script->starts.empty() && script->music.empty()) return Fail(args[1] + " starts no sound");
    return Write(content::RenderMix(*script, bank), args[2], asFloat);
  }
  std::cerr << kUsage;
  return 2;
}
