/*
 * Scripts of timed sounds go through Parse and RenderMix here, and the interleaved stereo that
 * comes back is measured: its true peak, its loudness and how long the limiter pulled it down. The
 * pile-up tests set many starts close together and hold the result to a ceiling of -1 dB between
 * the samples. The later tests cover the lines the script parser takes and refuses, the frame a
 * start lands on and the bytes of the written WAV. One bank, made on first use, serves them all.
 */
#include "content/sounds/mix_render.h"

#include "content/sounds/loudness.h"
#include "engine/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace content {
namespace {

SoundBank& Bank() {
  static SoundBank bank;
  return bank;
}

// A refused script fails the test with the parser's message but does not end it: the caller goes
// on with an empty script.
MixScript Parse(const std::string& text) {
  std::string error;
  const auto script = ParseMixScript(text, error);
  EXPECT_TRUE(script) << error;
  return script.value_or(MixScript{});
}

// Each copy ends in a newline, so the result can follow another line of a script, as it does after
// "music normal".
std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line + "\n";
  return text;
}

// Milliseconds the limiter held the mix down by more than 1 dB.
int MillisecondsHeldDown(const Render& render) {
  // The threshold is a gain of about 0.891. The count is a time only as long as limiterGain holds
  // one entry per millisecond.
  return static_cast<int>(std::count_if(render.limiterGain.begin(), render.limiterGain.end(),
                                        [](float g) { return g < std::pow(10.0f, -1.0f / 20.0f); }));
}

TEST(PileUp, EightPecksInOneBufferAreOneLouderPeck) {
  // Before the limiter: eight copies started together sum to at most twice one (+6 dB), where in
  // phase they would be eight times as loud. Quiet enough here that nothing reaches full scale.
  const MixRenderOptions raw{.limiter = false};
  const Render one = RenderMix(Parse("0.1 peck 0.25"), Bank(), raw);
  const Render eight = RenderMix(Parse(Repeat("0.1 peck 0.25", 8)), Bank(), raw);
  const double oneDb = TruePeakDb(one.stereo, 2), eightDb = TruePeakDb(eight.stereo, 2);
  // Twice the amplitude is 6.02 dB, so an exact doubling still passes; eight copies in phase would
  // read 18 dB.
  EXPECT_LE(eightDb - oneDb, 6.03);
  EXPECT_GE(eightDb - oneDb, 3.0) << "a burst is still louder than one peck";

  // Over the music, through the limiter: under the ceiling between the samples, and the music is
  // back within 150 ms.
  const Render burst = RenderMix(Parse("music normal\n" + Repeat("1.0 peck", 8)), Bank(), {.seconds = 2.0});
  EXPECT_LE(TruePeakDb(burst.stereo, 2), -1.0);
  EXPECT_LE(MillisecondsHeldDown(burst), 150);
}

TEST(PileUp, RandomPileUpsOverTheMusicStayUnderMinusOneDbtp) {
  // 6 to 20 one-shots within 0.3 s over the music and two loops, at random volumes and at the
  // pitches the game plays; seeded, so a failure repeats.
  std::vector<std::string> oneShots;
  // Loops stay out of the draw, since each script starts two of its own. The list must not be
  // empty, or size() - 1 below wraps round.
  for (const SoundInfo& info : SoundBank::Sounds()) {
    if (!info.loop) oneShots.emplace_back(info.name);
  }
  // The engine's numbers are fixed by the standard but the distributions' are not, so the same
  // seed can give other mixes with another standard library.
  std::mt19937 random(36);
  double loudest = -200.0;
  for (int mix = 0; mix < 24; ++mix) {
    std::ostringstream text;
    text << "music " << (mix % 2 ? "fog" : "normal") << "\n0 insect_buzz\n0.05 ufo_idle\n";
    const int count = std::uniform_int_distribution<int>(6, 20)(random);
    for (int i = 0; i < count; ++i) {
      // The draws run left to right, as << orders its operands, so the order of the fields decides
      // which number each gets. Pitch 1.0 fills three of the six places: about half the one-shots
      // play unshifted.
      text << 0.3 + std::uniform_real_distribution<double>(0.0, 0.3)(random) << " "
           << oneShots[std::uniform_int_distribution<std::size_t>(0, oneShots.size() - 1)(random)] << " "
           << std::uniform_real_distribution<double>(0.5, 1.0)(random) << " "
           << std::array{1.0, 1.0, 1.0, 1.25, 1.5, 2.0}[std::uniform_int_distribution<std::size_t>(0,
                                                                                                   5)(random)]
           << "\n";
    }
    SCOPED_TRACE(text.str());
    const Render render = RenderMix(Parse(text.str()), Bank(), {.seconds = 1.5});
    const double peak = TruePeakDb(render.stereo, 2);
    EXPECT_LE(peak, -1.0);
    loudest = std::max(loudest, peak);
  }
  // Without this, mixes too quiet to reach the ceiling would pass the check above and prove
  // nothing.
  EXPECT_GT(loudest, -3.0) << "the pile-ups are loud enough to need the limiter";
}

TEST(PileUp, EveryClipAloneNeedsNoLimiting) {
  for (const SoundInfo& info : SoundBank::Sounds()) {
    SCOPED_TRACE(std::string(info.name));
    const Render render = RenderClip(info.name, Bank());
    ASSERT_FALSE(render.stereo.empty());
    EXPECT_LE(TruePeakDb(render.stereo, 2), -1.0);
    EXPECT_EQ(MillisecondsHeldDown(render), 0);
    // A silent render would pass both checks above, so a floor on loudness is needed as well.
    EXPECT_GT(MomentaryLoudness(render.stereo, 2, false), -40.0) << "it was heard";
  }
}

TEST(MixScript, ReadsStartsAndMusicAndNamesTheBadLine) {
  // The later start is written first, so finding "bomb" at the front shows that the starts are
  // sorted. The comments and the blank line must yield no start.
  const MixScript script = Parse("# a burst\nmusic fog\n\n0.5 peck 0.5 1.5\n0.25 bomb  # early\n");
  EXPECT_EQ(script.music, "music_fog");
  ASSERT_EQ(script.starts.size(), 2u);
  EXPECT_EQ(script.starts[0].clip, "bomb") << "in time order";
  EXPECT_EQ(script.starts[1].seconds, 0.5);
  EXPECT_EQ(script.starts[1].volume, 0.5f);
  EXPECT_EQ(script.starts[1].pitch, 1.5f);

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0.1 kazoo", "line 1: there is no sound named \"kazoo\""},
      {"peck 0.1", "line 1: \"peck\" is not a time in seconds"},
      {"-1 peck", "line 1: \"-1\" is not a time"},
      {"\n0.1 peck 2", "line 2: volume \"2\" is not a number from 0 to 1"},
      {"0.1 peck 1 0", "line 1: pitch \"0\" is not a number"},
      {"0.1 peck 1 nan", "line 1: pitch \"nan\""},
      {"0.1 peck 1 1 extra", "line 1: expected SECONDS CLIP [VOLUME [PITCH]]"},
      {"music jazz", "line 1: \"music\" takes one word, normal or fog"},
      {"music fog\nmusic normal", "line 2: a second music line"},
      {"1e9 peck", "line 1: \"1e9\" is not a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseMixScript(c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(MixRender, StartsLandOnTheirFrameAndTheWavHoldsTheRender) {
  // With the limiter off the mix comes out frame for frame, so a sample's position can be held
  // against its start time.
  const Render render = RenderMix(Parse("0.25 click"), Bank(), {.limiter = false});
  const auto first =
      std::find_if(render.stereo.begin(), render.stereo.end(), [](float s) { return s != 0.0f; });
  ASSERT_NE(first, render.stereo.end());
  // The index counts both channels, so half of it is the frame: 0.25 s is frame 12000, give or
  // take one.
  EXPECT_NEAR(static_cast<double>(first - render.stereo.begin()) / 2, 0.25 * 48000, 1.0);

  const std::string path = ::testing::TempDir() + "/mix_render_test.wav";
  std::string error;
  ASSERT_TRUE(WriteWav(path, render.stereo, false, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then two bytes for each sample.
  ASSERT_EQ(bytes.size(), 44 + render.stereo.size() * 2);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  int16_t sample = 0;
  const std::size_t at =
      static_cast<std::size_t>(first - render.stereo.begin()) + 40;  // a sample into the click
  std::memcpy(&sample, bytes.data() + 44 + 2 * at, 2);
  // One step of the 16-bit scale is allowed, so rounding either way passes.
  EXPECT_NEAR(sample / 32767.0f, render.stereo[at], 1.0f / 32767);
  EXPECT_FALSE(WriteWav("/nonexistent-folder/x.wav", render.stereo, true, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace content
