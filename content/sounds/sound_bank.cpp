/*
 * Synthesises sound effects and music in code and hands them out by name. A generator adds tones
 * and noise bursts to a ClipBuilder and finishes them into a clip, which Leveled then scales to
 * the loudness set for its kind. Build joins the two steps through kEntries, and Get keeps the
 * result in the bank's cache. GetSoon returns a pending clip at once for long sounds and completes
 * it from a worker thread, while GetSilent takes only lengths from kShapes. A sound absent from
 * kShapes still works, built in full on the calling thread.
 */
#include "content/sounds/sound_bank.h"

#include "content/sounds/clip_builder.h"
#include "content/sounds/loudness.h"
#include "engine/core/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace content {
namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

// ============================================================================
// Pecks, eating and worms
// ============================================================================

Clip Peck(std::string name) {
  // The most frequent sound of play: a tap with a short woody ring after it, so that it is heard
  // as clearly as the rarer effects without its click having to be louder than theirs.
  ClipBuilder b(1, 0.1, false);
  // The tap drops an octave, from 2200 to 1100 Hz, while it decays. The triangle below it starts
  // lower and decays a little slower, which leaves the woody ring behind the tap.
  b.Add({.duration = 0.07,
         .frequency = 2200,
         .frequencyEnd = 1100,
         .gain = 0.5f,
         .attack = 0.0005,
         .release = 0.015,
         .decay = 0.016});
  b.Add({.duration = 0.06,
         .frequency = 880,
         .frequencyEnd = 700,
         .wave = Wave::Triangle,
         .gain = 0.25f,
         .attack = 0.001,
         .release = 0.015,
         .decay = 0.02});
  b.Add({.duration = 0.02,
         .wave = Wave::Noise,
         .gain = 0.3f,
         .attack = 0.0003,
         .release = 0.005,
         .decay = 0.004,
         .highpassHz = 2500});
  // Saturation works on what has been added so far, so it comes after the three layers and rounds
  // off the peaks of their sum. A layer added below it would stay unshaped.
  b.Saturate(1.5f);
  return b.Finish(std::move(name), 0.55f);
}

// Kept apart from Peck by register: the tone falls from 380 to 260 Hz rather than from 2200, and
// the noise is cut above 1800 Hz where Peck's is cut below 2500.
Clip Wood(std::string name) {
  ClipBuilder b(1, 0.15, false);
  b.Add({.duration = 0.12,
         .frequency = 380,
         .frequencyEnd = 260,
         .wave = Wave::Triangle,
         .gain = 0.6f,
         .attack = 0.001,
         .release = 0.03,
         .decay = 0.03});
  b.Add({.duration = 0.05,
         .wave = Wave::Noise,
         .gain = 0.3f,
         .attack = 0.0005,
         .release = 0.01,
         .decay = 0.01,
         .lowpassHz = 1800,
         .seed = 2});
  return b.Finish(std::move(name), 0.6f);
}

Clip Eat(std::string name) {
  ClipBuilder b(1, 0.25, false);
  const float gains[] = {0.5f, 0.4f, 0.3f};
  for (uint32_t i = 0; i < 3; ++i) {
    // Three crunches, each 50 ms long and 45 ms after the last, so they run together with 5 ms of
    // overlap and end at 0.14 s. Their seeds 3, 4 and 5 differ so that one burst of noise is not
    // simply repeated.
    b.Add({.start = 0.045 * i,
           .duration = 0.05,
           .wave = Wave::Noise,
           .gain = gains[i],
           .attack = 0.001,
           .release = 0.01,
           .decay = 0.012,
           .lowpassHz = 3500,
           .highpassHz = 600,
           .seed = 3 + i});
  }
  // The swallow: a low tone that falls under the second and third crunch and outlasts them, ending
  // at 0.2 s.
  b.Add({.start = 0.05,
         .duration = 0.15,
         .frequency = 320,
         .frequencyEnd = 140,
         .gain = 0.4f,
         .attack = 0.01,
         .release = 0.04,
         .decay = 0.05});
  return b.Finish(std::move(name), 0.6f);
}

// Two rising calls with 10 ms between them, the first ending at 0.12 s and the second starting at
// 0.13 s. The gold worm makes the same calls with a chime laid over them, so the two are heard as
// one kind of event.
Clip WormHello(std::string name, bool gold) {
  ClipBuilder b(1, 0.5, false);
  b.Add({.duration = 0.12,
         .frequency = 520,
         .frequencyEnd = 880,
         .gain = 0.5f,
         .attack = 0.005,
         .release = 0.03,
         .fmRatio = 1,
         .fmIndex = 0.5f});
  b.Add({.start = 0.13,
         .duration = 0.2,
         .frequency = 660,
         .frequencyEnd = 990,
         .gain = 0.5f,
         .attack = 0.01,
         .release = 0.06,
         .vibratoHz = 9,
         .vibratoSemitones = 0.4f,
         .fmRatio = 1,
         .fmIndex = 0.5f});
  if (gold) {
    const float notes[] = {96, 100, 103};
    for (int i = 0; i < 3; ++i) {
      // Notes 96, 100 and 103 form a major triad, starting at 0.05, 0.12 and 0.19 s. The last one
      // ends at 0.49 s, just inside the half-second clip; a longer or later note needs a longer
      // builder.
      b.Add({.start = 0.05 + 0.07 * i,
             .duration = 0.3,
             .frequency = MidiToHz(notes[i]),
             .gain = 0.15f,
             .attack = 0.002,
             .release = 0.05,
             .decay = 0.1,
             .fmRatio = 3.5f,
             .fmIndex = 1.5f});
    }
  }
  return b.Finish(std::move(name), gold ? 0.5f : 0.45f);
}

// A short noise tug, then a wobbling slide down from 900 to 220 Hz. The closing drop starts at
// 0.18 s, 10 ms before the slide ends, so no gap opens between them.
Clip WormTaken(std::string name) {
  ClipBuilder b(1, 0.3, false);
  b.Add({.duration = 0.04,
         .wave = Wave::Noise,
         .gain = 0.35f,
         .attack = 0.001,
         .release = 0.01,
         .decay = 0.01,
         .lowpassHz = 3000,
         .seed = 7});
  b.Add({.start = 0.01,
         .duration = 0.18,
         .frequency = 900,
         .frequencyEnd = 220,
         .gain = 0.5f,
         .attack = 0.005,
         .release = 0.04,
         .vibratoHz = 25,
         .vibratoSemitones = 1});
  b.Add({.start = 0.18,
         .duration = 0.07,
         .frequency = 600,
         .frequencyEnd = 300,
         .gain = 0.4f,
         .attack = 0.002,
         .release = 0.02,
         .decay = 0.015});
  return b.Finish(std::move(name), 0.6f);
}

// Two chirps that move in opposite directions, up from 2000 to 2700 Hz and then down from 2300 to
// 1900, with 30 ms between them, and a dry tick at 0.2 s once both are over.
Clip ChickEat(std::string name) {
  ClipBuilder b(1, 0.3, false);
  b.Add({.duration = 0.07,
         .frequency = 2000,
         .frequencyEnd = 2700,
         .gain = 0.5f,
         .attack = 0.005,
         .release = 0.02});
  b.Add({.start = 0.1,
         .duration = 0.09,
         .frequency = 2300,
         .frequencyEnd = 1900,
         .gain = 0.45f,
         .attack = 0.005,
         .release = 0.03});
  b.Add({.start = 0.2,
         .duration = 0.02,
         .wave = Wave::Noise,
         .gain = 0.2f,
         .attack = 0.0005,
         .release = 0.005,
         .decay = 0.004,
         .highpassHz = 2000,
         .seed = 31});
  return b.Finish(std::move(name), 0.5f);
}

// ============================================================================
// The bird: coughs, failure, weapons, steps
// ============================================================================

Clip Cough(std::string name, int variant) {
  // Burst times by variant, giving one, two or three coughs. The variant is used as an index
  // unchecked, so it must be 0, 1 or 2, as the entries in kEntries pass it.
  static const std::vector<double> kBursts[] = {{0.0}, {0.0, 0.28}, {0.0, 0.2, 0.38}};
  const std::vector<double>& bursts = kBursts[variant];
  // The length follows the last burst: variant 2 starts its third at 0.38 s and gets a clip of
  // 0.68 s, room for the 0.22 s of noise after it.
  ClipBuilder b(1, bursts.back() + 0.3, false);
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    // The first burst is the strongest and those after it run at three quarters of its gain.
    const float strength = i == 0 ? 1.0f : 0.75f;
    // The seeds come to 11 for variant 0, 14 and 15 for variant 1, and 17 to 19 for variant 2, so
    // no two bursts share their noise. The cut-off also rises with the variant: 1800, 2000, 2200
    // Hz.
    b.Add({.start = bursts[i],
           .duration = 0.22,
           .wave = Wave::Noise,
           .gain = 0.6f * strength,
           .attack = 0.01,
           .release = 0.05,
           .decay = 0.07,
           .lowpassHz = 1800.0f + 200.0f * static_cast<float>(variant),
           .highpassHz = 250,
           .seed = static_cast<uint32_t>(11 + 3 * variant + i)});
    // The voice under the breath, starting at 150, 170 or 190 Hz by variant and sinking to 110, so
    // the three coughs differ in pitch as well as in count.
    b.Add({.start = bursts[i],
           .duration = 0.2,
           .frequency = 150.0f + 20.0f * static_cast<float>(variant),
           .frequencyEnd = 110,
           .wave = Wave::Saw,
           .gain = 0.25f * strength,
           .attack = 0.01,
           .release = 0.05,
           .decay = 0.06,
           .lowpassHz = 900});
  }
  return b.Finish(std::move(name), 0.55f);
}

// Four notes, each a semitone below the one before. The first three start 0.32 s apart and last
// 0.3 s, which leaves 20 ms of air between them.
Clip Fail(std::string name) {
  ClipBuilder b(1, 1.35, false);
  const float notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    b.Add({.start = 0.32 * i,
           .duration = 0.3,
           .frequency = MidiToHz(notes[i]),
           .wave = Wave::Saw,
           .gain = 0.35f,
           .attack = 0.03,
           .release = 0.08,
           .lowpassHz = 600,
           .lowpassEndHz = 1800});
  }
  // The fourth note takes the next place on the grid, 3 times 0.32 s. Its filter closes from 1800
  // to 500 Hz where the others open from 600 to 1800, so the phrase sinks away. It ends at 1.34 s
  // of 1.35.
  b.Add({.start = 0.96,
         .duration = 0.38,
         .frequency = MidiToHz(64),
         .wave = Wave::Saw,
         .gain = 0.35f,
         .attack = 0.03,
         .release = 0.2,
         .vibratoHz = 6,
         .vibratoSemitones = 0.3f,
         .lowpassHz = 1800,
         .lowpassEndHz = 500});
  return b.Finish(std::move(name), 0.6f);
}

// The layers of one gunshot: a high crack, a noise body whose filter closes, and a falling thump.
// The callers fill the fields by position, so moving or inserting one shifts the later values
// without an error. For ShotAk47 that reads 0.3 s long, crack decay 0.015 s, and so on to drive 2
// and peak 0.75.
struct GunDef {
  double seconds, crackDecay, bodyDuration, bodyDecay, thumpDuration, thumpDecay;
  float crackHighpass, bodyLowpass, bodyLowpassEnd, bodyGain, thumpFrom, thumpTo, thumpGain, drive, peak;
};

Clip Gun(std::string name, const GunDef& g, bool pump) {
  ClipBuilder b(1, g.seconds, false);
  // The crack's length follows its decay, five times over: 0.075 s for a decay of 0.015. Changing
  // the decay alone therefore keeps the burst in proportion.
  b.Add({.duration = g.crackDecay * 5,
         .wave = Wave::Noise,
         .gain = 0.8f,
         .attack = 0.0005,
         .release = 0.005,
         .decay = g.crackDecay,
         .highpassHz = g.crackHighpass,
         .seed = 41});
  b.Add({.duration = g.bodyDuration,
         .wave = Wave::Noise,
         .gain = g.bodyGain,
         .attack = 0.001,
         .release = 0.03,
         .decay = g.bodyDecay,
         .lowpassHz = g.bodyLowpass,
         .lowpassEndHz = g.bodyLowpassEnd,
         .seed = 42});
  b.Add({.duration = g.thumpDuration,
         .frequency = g.thumpFrom,
         .frequencyEnd = g.thumpTo,
         .gain = g.thumpGain,
         .attack = 0.001,
         .release = 0.03,
         .decay = g.thumpDecay});
  // The drive shapes crack, body and thump together. The gains above decide how hard each is
  // pushed into it, so changing one alters the tone and not just the balance.
  b.Saturate(g.drive);
  if (pump) {
    // The slide racked after the shot, added after the saturation so it stays crisp.
    for (int i = 0; i < 2; ++i) {
      // The two racks fall at 0.5 and 0.6 s and the second ends at 0.625 s, so a gun with the pump
      // needs a longer clip than that. The shotgun's is 0.75 s.
      b.Add({.start = 0.5 + 0.1 * i,
             .duration = 0.025,
             .wave = Wave::Noise,
             .gain = 0.35f,
             .attack = 0.0005,
             .release = 0.005,
             .decay = 0.004,
             .highpassHz = 1500,
             .seed = static_cast<uint32_t>(43 + i)});
      // A quiet square tone under each rack, 900 Hz and then 700, so the pull and the return do
      // not sound alike.
      b.Add({.start = 0.5 + 0.1 * i,
             .duration = 0.012,
             .frequency = 900.0f - 200.0f * static_cast<float>(i),
             .wave = Wave::Square,
             .gain = 0.1f,
             .attack = 0.0005,
             .release = 0.004});
    }
  }
  return b.Finish(std::move(name), g.peak);
}

Clip ShotAk47(std::string name) {
  return Gun(std::move(name),
             {0.3, 0.015, 0.2, 0.05, 0.15, 0.04, 1500, 2500, 800, 0.5f, 160, 55, 0.6f, 2.0f, 0.75f}, false);
}

// Shorter and brighter than the rifle: the body lasts 0.14 s against 0.2, its filter runs from
// 3500 to 1200 Hz, and the thump starts at 220 Hz rather than 160.
Clip ShotGlock(std::string name) {
  return Gun(std::move(name),
             {0.25, 0.01, 0.14, 0.04, 0.09, 0.03, 2500, 3500, 1200, 0.5f, 220, 90, 0.5f, 2.2f, 0.7f}, false);
}

// The heaviest of the three: the body has gain 0.9, lasts 0.45 s and closes down to 400 Hz. It is
// over before the pump starts at 0.5 s.
Clip ShotShotgun(std::string name) {
  return Gun(std::move(name),
             {0.75, 0.012, 0.45, 0.11, 0.3, 0.08, 1200, 3000, 400, 0.9f, 120, 40, 0.8f, 1.5f, 0.8f}, true);
}

Clip KnifeSwish(std::string name) {
  ClipBuilder b(1, 0.3, false);
  // No decay is set: the noise swells for 0.1 s and fades for 0.15 of its 0.28 s, and the rising
  // filter, 900 to 7000 Hz, makes it pass by rather than strike.
  b.Add({.duration = 0.28,
         .wave = Wave::Noise,
         .gain = 0.7f,
         .attack = 0.1,
         .release = 0.15,
         .lowpassHz = 900,
         .lowpassEndHz = 7000,
         .highpassHz = 400,
         .seed = 51});
  return b.Finish(std::move(name), 0.5f);
}

// Dull noise for the sole and a 110 to 70 Hz thump for the weight, both with short decays, so that
// steps in quick succession stay apart.
Clip Step(std::string name) {
  ClipBuilder b(1, 0.12, false);
  b.Add({.duration = 0.09,
         .wave = Wave::Noise,
         .gain = 0.7f,
         .attack = 0.002,
         .release = 0.02,
         .decay = 0.025,
         .lowpassHz = 1100,
         .seed = 61});
  b.Add({.duration = 0.07,
         .frequency = 110,
         .frequencyEnd = 70,
         .gain = 0.4f,
         .attack = 0.002,
         .release = 0.02,
         .decay = 0.02});
  b.Saturate(1.5f);
  return b.Finish(std::move(name), 0.45f);
}

// ============================================================================
// Special seeds and effects
// ============================================================================

struct BoomDef {
  // Filled by position like GunDef, so the field order matters. An echoAt of zero means a single
  // hit; a positive value is the time of a second, weaker one.
  double seconds, noiseDuration, noiseDecay, thumpDuration, thumpDecay, echoAt;
  float noiseCut, noiseCutEnd, thumpFrom, thumpTo, drive;
};

Clip Boom(std::string name, const BoomDef& d) {
  ClipBuilder b(1, d.seconds, false);
  const double hits[] = {0.0, d.echoAt};
  // The second time is read only when echoAt is above zero, so a bomb does not lay two hits on top
  // of each other at time 0.
  for (int i = 0; i < (d.echoAt > 0 ? 2 : 1); ++i) {
    // The second hit has 0.6 of the first one's strength: thump gain 0.54 instead of 0.9, noise
    // 0.42 instead of 0.7.
    const float strength = i == 0 ? 1.0f : 0.6f;
    b.Add({.start = hits[i],
           .duration = d.thumpDuration,
           .frequency = d.thumpFrom,
           .frequencyEnd = d.thumpTo,
           .gain = 0.9f * strength,
           .attack = 0.002,
           .release = 0.1,
           .decay = d.thumpDecay});
    b.Add({.start = hits[i],
           .duration = d.noiseDuration,
           .wave = Wave::Noise,
           .gain = 0.7f * strength,
           .attack = 0.002,
           .release = 0.15,
           .decay = d.noiseDecay,
           .lowpassHz = d.noiseCut,
           .lowpassEndHz = d.noiseCutEnd,
           .seed = static_cast<uint32_t>(71 + i)});
  }
  // The bright crackle sounds once, at the start, whatever echoAt holds. Its seed 73 follows the
  // 71 and 72 that the hits can use.
  b.Add({.duration = 0.3,
         .wave = Wave::Noise,
         .gain = 0.2f,
         .attack = 0.001,
         .release = 0.05,
         .decay = 0.05,
         .highpassHz = 2000,
         .seed = 73});
  b.Saturate(d.drive);
  return b.Finish(std::move(name), 0.85f);
}

Clip Bomb(std::string name) {
  return Boom(std::move(name), {1.0, 0.9, 0.2, 0.7, 0.18, 0, 4000, 150, 110, 35, 1.6f});
}

// The second hit comes at 0.12 s, close enough to thicken the blast. Its noise lasts 1.6 s and
// ends at 1.72 s, inside the 1.8 s clip.
Clip FinalExplosion(std::string name) {
  return Boom(std::move(name), {1.8, 1.6, 0.4, 1.2, 0.3, 0.12, 5000, 120, 90, 30, 1.8f});
}

// The snap and the thump start together, and the duller noise follows 20 ms later and lasts until
// 0.52 s, so the break is heard first and the debris after it.
Clip HullCrack(std::string name) {
  ClipBuilder b(1, 0.6, false);
  b.Add({.duration = 0.1,
         .wave = Wave::Noise,
         .gain = 0.8f,
         .attack = 0.0005,
         .release = 0.02,
         .decay = 0.02,
         .highpassHz = 1000,
         .seed = 81});
  b.Add({.start = 0.02,
         .duration = 0.5,
         .wave = Wave::Noise,
         .gain = 0.5f,
         .attack = 0.005,
         .release = 0.1,
         .decay = 0.12,
         .lowpassHz = 1500,
         .seed = 82});
  b.Add({.duration = 0.3,
         .frequency = 90,
         .frequencyEnd = 40,
         .gain = 0.7f,
         .attack = 0.002,
         .release = 0.05,
         .decay = 0.08});
  b.Saturate(1.3f);
  return b.Finish(std::move(name), 0.75f);
}

Clip Laser(std::string name) {
  ClipBuilder b(1, 0.45, false);
  b.Add({.duration = 0.4,
         .frequency = 1600,
         .frequencyEnd = 220,
         .wave = Wave::Saw,
         .gain = 0.4f,
         .attack = 0.002,
         .release = 0.08,
         .vibratoHz = 30,
         .vibratoSemitones = 0.8f,
         .lowpassHz = 5000});
  // An octave above the first tone at both ends of the slide, 3200 to 1600 and 440 to 220 Hz. It
  // has no vibrato, so the first tone wobbles against a steady partner.
  b.Add({.duration = 0.35,
         .frequency = 3200,
         .frequencyEnd = 440,
         .gain = 0.15f,
         .attack = 0.002,
         .release = 0.08});
  return b.Finish(std::move(name), 0.6f);
}

Clip Freeze(std::string name) {
  ClipBuilder b(2, 1.6, false);
  const float notes[] = {88, 93, 95, 100, 98, 105};
  // Uneven gaps of 80 to 140 ms, so the bells scatter like ice instead of keeping a beat. Times
  // and notes are read by the same index and must stay equal in number, six each.
  const double times[] = {0.0, 0.09, 0.17, 0.26, 0.36, 0.5};
  for (int i = 0; i < 6; ++i) {
    b.Add({.start = times[i],
           .duration = 0.7,
           .frequency = MidiToHz(notes[i]),
           .gain = 0.18f,
           .attack = 0.002,
           .release = 0.1,
           .decay = 0.25,
           .pan = i % 2 ? 0.5f : -0.5f,
           // An inharmonic bell whose sidebands stay in the band at these high notes.
           .fmRatio = 1.41f,
           .fmIndex = 2.0f});
  }
  b.Add({.duration = 1.3,
         .wave = Wave::Noise,
         .gain = 0.15f,
         .attack = 0.05,
         .release = 0.6,
         .highpassHz = 6000,
         .seed = 91});
  for (int i = 0; i < 2; ++i) {
    // Two cracks of ice at 0.02 and 0.07 s, placed on opposite sides, which is one reason the clip
    // is built with two channels.
    b.Add({.start = 0.02 + 0.05 * i,
           .duration = 0.03,
           .wave = Wave::Noise,
           .gain = 0.3f,
           .attack = 0.0005,
           .release = 0.005,
           .decay = 0.005,
           .pan = i ? 0.3f : -0.3f,
           .highpassHz = 3000,
           .seed = static_cast<uint32_t>(92 + i)});
  }
  // The echo comes after the last layer, so bells, hiss and cracks all go into it. The last bell
  // ends at 1.2 s and the hiss at 1.3, which leaves the rest of the 1.6 s clip to the repeats.
  b.Echo(0.11, 0.35f, 0.35f);
  return b.Finish(std::move(name), 0.6f);
}

Clip UfoStart(std::string name) {
  ClipBuilder b(1, 0.9, false);
  b.Add({.duration = 0.85,
         .frequency = 220,
         .frequencyEnd = 1400,
         .gain = 0.5f,
         .attack = 0.05,
         .release = 0.15,
         .vibratoHz = 7,
         .vibratoSemitones = 0.6f});
  // An octave below the first tone from start to end, 110 to 220 and 700 to 1400 Hz, with the same
  // vibrato rate and depth, so the two move as one voice.
  b.Add({.duration = 0.85,
         .frequency = 110,
         .frequencyEnd = 700,
         .wave = Wave::Triangle,
         .gain = 0.2f,
         .attack = 0.05,
         .release = 0.15,
         .vibratoHz = 7,
         .vibratoSemitones = 0.6f});
  return b.Finish(std::move(name), 0.55f);
}

Clip UfoIdle(std::string name) {
  // One second that wraps: the tail fades over the seam as the head fades in, every rate runs whole
  // cycles per loop, and there is no detuned twin, whose beating would swell and fade the hum.
  ClipBuilder b(1, 1.0, true);
  // The duration must be the loop plus one fade: 1.0 + 0.1 s puts the release exactly over the
  // attack. Change either fade and the duration has to follow, or the level dips or bumps at the
  // seam.
  b.Add({.duration = 1.1,
         .frequency = 330,
         .gain = 0.4f,
         .attack = 0.1,
         .release = 0.1,
         .vibratoHz = 6,
         .vibratoSemitones = 0.5f});
  // Half the frequency of the first tone and still whole at 165 cycles a loop. A rate such as
  // 165.5 would come back half a cycle out and click at the seam.
  b.Add({.duration = 1.1,
         .frequency = 165,
         .wave = Wave::Saw,
         .gain = 0.15f,
         .attack = 0.1,
         .release = 0.1,
         .vibratoHz = 6,
         .vibratoSemitones = 0.5f,
         .lowpassHz = 700});
  return b.Finish(std::move(name), 0.4f);
}

// The builder asks for 0.25 s, yet kShapes lists 7673 frames, about 0.16 s, which is where the
// tone ends. A one-shot can come out shorter than its builder's length.
Clip UfoShot(std::string name) {
  ClipBuilder b(1, 0.25, false);
  b.Add({.duration = 0.16,
         .frequency = 1400,
         .frequencyEnd = 180,
         .wave = Wave::Square,
         .gain = 0.4f,
         .attack = 0.001,
         .release = 0.03,
         .decay = 0.06,
         .lowpassHz = 6000});
  b.Add({.duration = 0.06,
         .wave = Wave::Noise,
         .gain = 0.3f,
         .attack = 0.0005,
         .release = 0.01,
         .decay = 0.015,
         .highpassHz = 2000,
         .seed = 101});
  return b.Finish(std::move(name), 0.6f);
}

Clip ColorSwitch(std::string name) {
  ClipBuilder b(2, 1.6, false);
  // Eight notes in whole-tone steps, from 72 to 86, while the pan runs evenly from -0.8 to 0.8.
  // They start 80 ms apart and last 0.5 s, so about six ring at a time.
  for (int i = 0; i < 8; ++i) {
    b.Add({.start = 0.08 * i,
           .duration = 0.5,
           .frequency = MidiToHz(72.0f + 2.0f * static_cast<float>(i)),
           .gain = 0.2f,
           .attack = 0.003,
           .release = 0.1,
           .decay = 0.18,
           .pan = -0.8f + 1.6f * static_cast<float>(i) / 7.0f,
           .fmRatio = 2,
           .fmIndex = 1.2f});
  }
  // A quiet tone that glides up two octaves, 300 to 1200 Hz, and ties the separate notes into one
  // sweep.
  b.Add({.duration = 1.2,
         .frequency = 300,
         .frequencyEnd = 1200,
         .gain = 0.1f,
         .attack = 0.2,
         .release = 0.5,
         .vibratoHz = 5,
         .vibratoSemitones = 0.5f});
  b.Echo(0.12, 0.35f, 0.4f);
  return b.Finish(std::move(name), 0.55f);
}

// ============================================================================
// Interface: clicks, stars, coins, paper, transitions
// ============================================================================

Clip Click(std::string name) {
  ClipBuilder b(1, 0.05, false);
  // One fixed pitch without a glide, 30 ms long, with 6 ms of noise to sharpen its start. The clip
  // must stay this short to feel like part of the press.
  b.Add({.duration = 0.03,
         .frequency = 2600,
         .gain = 0.5f,
         .attack = 0.0003,
         .release = 0.006,
         .decay = 0.007});
  b.Add({.duration = 0.006,
         .wave = Wave::Noise,
         .gain = 0.3f,
         .attack = 0.0002,
         .release = 0.002,
         .decay = 0.0015,
         .highpassHz = 3000,
         .seed = 111});
  b.Saturate(1.5f);
  return b.Finish(std::move(name), 0.45f);
}

Clip DetonatorClick(std::string name) {
  ClipBuilder b(1, 0.12, false);
  for (int i = 0; i < 2; ++i) {
    // Two clicks 45 ms apart, the second lower at 1400 Hz against 1800, like a switch going down
    // and coming back. Both are over by 0.065 s.
    b.Add({.start = 0.045 * i,
           .duration = 0.02,
           .frequency = i ? 1400.0f : 1800.0f,
           .wave = Wave::Square,
           .gain = 0.3f,
           .attack = 0.0003,
           .release = 0.004,
           .decay = 0.008});
    b.Add({.start = 0.045 * i,
           .duration = 0.01,
           .wave = Wave::Noise,
           .gain = 0.4f,
           .attack = 0.0003,
           .release = 0.003,
           .decay = 0.002,
           .highpassHz = 2500,
           .seed = static_cast<uint32_t>(121 + i)});
  }
  b.Saturate(1.5f);
  return b.Finish(std::move(name), 0.5f);
}

Clip TimerTick(std::string name) {
  // Half a second with one tick; the game raises its pitch as the count rises.
  ClipBuilder b(1, 0.5, true);
  // The tick fills only the first 20 ms and the rest of the loop is silence. Pitch changes the
  // pace as well as the tone: at pitch 2 the loop takes 0.25 s, so it ticks twice as often.
  b.Add({.duration = 0.02,
         .frequency = 3000,
         .gain = 0.5f,
         .attack = 0.0005,
         .release = 0.005,
         .decay = 0.004});
  b.Add({.duration = 0.008,
         .wave = Wave::Noise,
         .gain = 0.3f,
         .attack = 0.0003,
         .release = 0.002,
         .decay = 0.0015,
         .highpassHz = 4000,
         .seed = 131});
  return b.Finish(std::move(name), 0.45f);
}

Clip StarBlink(std::string name) {
  ClipBuilder b(1, 0.6, false);
  b.Add({.duration = 0.55,
         .frequency = 1568,
         .gain = 0.4f,
         .attack = 0.002,
         .release = 0.1,
         .decay = 0.15,
         .fmRatio = 3.5f,
         .fmIndex = 1.8f});
  // An octave above the bell, 3136 to 1568 Hz, and 30 ms behind it, so it is heard as a glint on
  // top of the strike.
  b.Add({.start = 0.03,
         .duration = 0.3,
         .frequency = 3136,
         .gain = 0.15f,
         .attack = 0.002,
         .release = 0.05,
         .decay = 0.07});
  return b.Finish(std::move(name), 0.5f);
}

Clip Error(std::string name) {
  ClipBuilder b(1, 0.4, false);
  b.Add({.duration = 0.14,
         .frequency = 220,
         .wave = Wave::Square,
         .gain = 0.3f,
         .attack = 0.005,
         .release = 0.02,
         .lowpassHz = 1500});
  // Three semitones below the first buzz, 185 Hz against 220, after a gap of 20 ms. The step down
  // is what marks it as a loss.
  b.Add({.start = 0.16,
         .duration = 0.2,
         .frequency = 185,
         .wave = Wave::Square,
         .gain = 0.3f,
         .attack = 0.005,
         .release = 0.04,
         .lowpassHz = 1500});
  // Square waves carry far more energy than their peak suggests.
  return b.Finish(std::move(name), 0.35f);
}

Clip Coin(std::string name) {
  ClipBuilder b(1, 0.5, false);
  b.Add({.duration = 0.08,
         .frequency = 988,
         .wave = Wave::Square,
         .gain = 0.25f,
         .attack = 0.002,
         .release = 0.01,
         .lowpassHz = 7000});
  // Starts at 0.08 s, exactly as the first note ends, and lies a fourth higher, 1319 Hz to 988.
  // The short note followed by a long ringing one makes the familiar coin figure.
  b.Add({.start = 0.08,
         .duration = 0.38,
         .frequency = 1319,
         .wave = Wave::Square,
         .gain = 0.25f,
         .attack = 0.002,
         .release = 0.05,
         .decay = 0.15,
         .lowpassHz = 7000});
  return b.Finish(std::move(name), 0.4f);
}

Clip Tear(std::string name) {
  ClipBuilder b(1, 0.45, false);
  // Paper tears in many small fibre breaks: short bursts of changing strength.
  uint32_t r = 0x2545F491u;
  for (int i = 0; i < 30; ++i) {
    // A small repeatable generator: unsigned arithmetic wraps at 32 bits, and the start value is
    // the same on each call, so the clip comes out the same each time it is built.
    r = r * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and divide to a value from 0 to just under 1, which
    // spreads the strength between 0.4 and 1.
    const float strength = 0.4f + 0.6f * static_cast<float>(r >> 8) / 16777216.0f;
    // Fades the bursts in over the first five, 1/6 up to 5/6, holds them at 1 from 5 to 24, and
    // fades the last five back from 5/6 to 1/6. The divisions are by 6, so neither end falls to
    // zero.
    const float shape =
        i < 5 ? static_cast<float>(i + 1) / 6.0f : (i > 24 ? static_cast<float>(30 - i) / 6.0f : 1.0f);
    b.Add({.start = 0.013 * i,
           .duration = 0.02,
           .wave = Wave::Noise,
           .gain = 0.5f * strength * shape,
           .attack = 0.001,
           .release = 0.005,
           .decay = 0.005,
           .lowpassHz = 6000,
           .highpassHz = 1500,
           .seed = static_cast<uint32_t>(141 + i)});
  }
  // A faint, steady noise bed for 0.4 s fills the spaces between the bursts, the last of which
  // ends at 0.397 s. Its seed 140 stays clear of their 141 to 170.
  b.Add({.duration = 0.4,
         .wave = Wave::Noise,
         .gain = 0.12f,
         .attack = 0.02,
         .release = 0.1,
         .lowpassHz = 5000,
         .highpassHz = 1200,
         .seed = 140});
  return b.Finish(std::move(name), 0.5f);
}

Clip Whoosh(std::string name) {
  ClipBuilder b(1, 0.6, false);
  // Attack and release add up to the full 0.55 s, so there is no steady part: the noise swells and
  // at once falls away while its filter opens from 400 to 3500 Hz.
  b.Add({.duration = 0.55,
         .wave = Wave::Noise,
         .gain = 0.7f,
         .attack = 0.25,
         .release = 0.3,
         .lowpassHz = 400,
         .lowpassEndHz = 3500,
         .highpassHz = 200,
         .seed = 151});
  return b.Finish(std::move(name), 0.5f);
}

// Rising sparkles with an echo; the magic of a new bird and the glow of a record.
Clip Sparkle(std::string name, std::span<const float> notes, double spacing, float fmRatio, double seconds) {
  ClipBuilder b(2, seconds, false);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Each note rings for 0.6 s however close the spacing, so neighbours overlap. The caller must
    // give enough seconds: Magic's eighth note starts at 0.49 s and ends at 1.09, inside its 1.5
    // s.
    b.Add({.start = spacing * static_cast<double>(i),
           .duration = 0.6,
           .frequency = MidiToHz(notes[i]),
           .gain = 0.2f,
           .attack = 0.002,
           .release = 0.15,
           .decay = 0.25,
           .pan = i % 2 ? 0.4f : -0.4f,
           .fmRatio = fmRatio,
           .fmIndex = 1.4f});
  }
  // The airy hiss scales with the clip: for 1.5 s it lasts 1.05 s and spends the last 0.6 s of
  // that fading.
  b.Add({.duration = seconds * 0.7,
         .wave = Wave::Noise,
         .gain = 0.05f,
         .attack = 0.2,
         .release = seconds * 0.4,
         .highpassHz = 7500,
         .seed = 161});
  b.Echo(0.09, 0.45f, 0.45f);
  return b.Finish(std::move(name), 0.55f);
}

Clip Magic(std::string name) {
  static constexpr float kNotes[] = {84, 86, 88, 91, 93, 96, 98, 100};
  return Sparkle(std::move(name), kNotes, 0.07, 4.0f, 1.5);
}

// Five notes at 50 ms instead of Magic's eight at 70, starting lower, so the record's glow is a
// quicker gesture than the new bird's.
Clip Shine(std::string name) {
  static constexpr float kNotes[] = {79, 83, 86, 91, 95};
  return Sparkle(std::move(name), kNotes, 0.05, 3.0f, 1.3);
}

Clip Arpeggio(std::string name, std::span<const float> notes, Wave wave, double spacing, double seconds) {
  ClipBuilder b(2, seconds, false);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The last note lasts 0.6 s instead of 0.4 and decays more slowly, so the figure comes to rest
    // on it.
    const bool last = i + 1 == notes.size();
    // The pan divides by the number of notes less one, so at least two notes are needed. With four
    // it runs -0.3, -0.1, 0.1, 0.3. A frequency modulation ratio is given to sine waves alone;
    // other waves get 0.
    b.Add({.start = spacing * static_cast<double>(i),
           .duration = last ? 0.6 : 0.4,
           .frequency = MidiToHz(notes[i]),
           .wave = wave,
           .gain = 0.3f,
           .attack = 0.004,
           .release = 0.12,
           .decay = last ? 0.3 : 0.18,
           .pan = -0.3f + 0.6f * static_cast<float>(i) / static_cast<float>(notes.size() - 1),
           .fmRatio = wave == Wave::Sine ? 2.0f : 0.0f,
           .fmIndex = 1.2f,
           .lowpassHz = 2500});
  }
  b.Echo(0.15, 0.3f, 0.3f);
  return b.Finish(std::move(name), 0.55f);
}

// A major chord climbing to its octave, the opposite of TutorialBad's falling pair, so the two
// cues can be told apart by direction alone.
Clip TutorialGood(std::string name) {
  static constexpr float kNotes[] = {72, 76, 79, 84};
  return Arpeggio(std::move(name), kNotes, Wave::Sine, 0.12, 1.2);
}

Clip TutorialBad(std::string name) {
  ClipBuilder b(1, 0.9, false);
  b.Add({.duration = 0.25,
         .frequency = MidiToHz(67),
         .wave = Wave::Triangle,
         .gain = 0.45f,
         .attack = 0.02,
         .release = 0.05,
         .lowpassHz = 2000});
  // Four semitones below the first note, 63 after 67, and twice as long, with a slight vibrato. It
  // starts 20 ms after the first ends.
  b.Add({.start = 0.27,
         .duration = 0.5,
         .frequency = MidiToHz(63),
         .wave = Wave::Triangle,
         .gain = 0.45f,
         .attack = 0.02,
         .release = 0.2,
         .vibratoHz = 5,
         .vibratoSemitones = 0.3f,
         .lowpassHz = 2000});
  // An octave under the second note, with the same start, length and fades, so it only adds weight
  // to the fall.
  b.Add({.start = 0.27,
         .duration = 0.5,
         .frequency = MidiToHz(51),
         .gain = 0.2f,
         .attack = 0.02,
         .release = 0.2});
  return b.Finish(std::move(name), 0.55f);
}

Clip GameOver(std::string name) {
  ClipBuilder b(1, 1.25, false);
  const float notes[] = {72, 67, 64, 60};
  for (int i = 0; i < 4; ++i) {
    // Only the last note is held, 0.55 s with a long release and vibrato. The others last 0.18 s
    // on a 0.2 s grid, which keeps them separate as the chord steps down.
    const bool last = i == 3;
    b.Add({.start = 0.2 * i,
           .duration = last ? 0.55 : 0.18,
           .frequency = MidiToHz(notes[i]),
           .wave = Wave::Square,
           .gain = 0.25f,
           .attack = 0.005,
           .release = last ? 0.3 : 0.04,
           .vibratoHz = last ? 5.0f : 0.0f,
           .vibratoSemitones = last ? 0.3f : 0.0f,
           .lowpassHz = 1800});
  }
  return b.Finish(std::move(name), 0.38f);
}

Clip Fireworks(std::string name) {
  ClipBuilder b(2, 2.8, false);
  const double launches[] = {0.0, 0.7, 1.3};
  const float pans[] = {-0.5f, 0.4f, 0.0f};
  uint32_t r = 0x9E3779B9u;
  // Each rocket has three stages tied to its launch time: a whistle for 0.35 s, the burst as the
  // whistle ends, and 14 crackles from 0.4 s on. They share the rocket's place in the stereo
  // field.
  for (int k = 0; k < 3; ++k) {
    const double t = launches[k];
    b.Add({.start = t,
           .duration = 0.35,
           .frequency = 800,
           .frequencyEnd = 2400,
           .gain = 0.1f,
           .attack = 0.05,
           .release = 0.1,
           .pan = pans[k]});
    b.Add({.start = t + 0.35,
           .duration = 0.5,
           .wave = Wave::Noise,
           .gain = 0.7f,
           .attack = 0.001,
           .release = 0.1,
           .decay = 0.09,
           .pan = pans[k],
           .lowpassHz = 3500,
           .seed = static_cast<uint32_t>(171 + k)});
    for (int i = 0; i < 14; ++i) {
      r = r * 1664525u + 1013904223u;
      // The crackles fall between 0.4 and 1.2 s after launch. For the last rocket, launched at 1.3
      // s, the latest ends at about 2.52 s, inside the 2.8 s clip.
      const double at = t + 0.4 + 0.8 * static_cast<double>(r >> 8) / 16777216.0;
      // The low 8 bits of the same draw scatter the crackle by up to 0.5 to either side of its
      // rocket. With the rocket at -0.5 that gives -1 to 0, and at 0.4 it gives -0.1 to 0.9.
      const float spread = static_cast<float>(r & 0xFF) / 255.0f - 0.5f;
      b.Add({.start = at,
             .duration = 0.02,
             .wave = Wave::Noise,
             .gain = 0.25f,
             .attack = 0.0005,
             .release = 0.005,
             .decay = 0.004,
             .pan = pans[k] + spread,
             .highpassHz = 3000,
             .seed = static_cast<uint32_t>(180 + 14 * k + i)});
    }
  }
  return b.Finish(std::move(name), 0.7f);
}

Clip InsectBuzz(std::string name) {
  // Half a second that wraps: each tone runs whole cycles per loop (95 and 190, the wing beat 6),
  // and its tail fades out over the seam exactly as its head fades in, so the level never swells.
  ClipBuilder b(1, 0.5, true);
  b.Add({.duration = 0.55,
         .frequency = 190,
         .wave = Wave::Saw,
         .gain = 0.3f,
         .attack = 0.05,
         .release = 0.05,
         .vibratoHz = 12,
         .vibratoSemitones = 0.3f,
         .lowpassHz = 1800});
  // An octave above the first tone. In a half-second loop a frequency must be an even number of
  // hertz to close its cycle: 382 would fit with 191 cycles, while 381 would end on half a cycle.
  b.Add({.duration = 0.55,
         .frequency = 380,
         .wave = Wave::Saw,
         .gain = 0.1f,
         .attack = 0.05,
         .release = 0.05,
         .vibratoHz = 12,
         .vibratoSemitones = 0.3f,
         .lowpassHz = 2500});
  return b.Finish(std::move(name), 0.35f);
}

Clip PistachioOpen(std::string name) {
  ClipBuilder b(1, 0.2, false);
  b.Add({.duration = 0.04,
         .wave = Wave::Noise,
         .gain = 0.5f,
         .attack = 0.0005,
         .release = 0.01,
         .decay = 0.008,
         .lowpassHz = 2500,
         .seed = 191});
  b.Add({.duration = 0.08,
         .frequency = 760,
         .frequencyEnd = 420,
         .gain = 0.4f,
         .attack = 0.001,
         .release = 0.02,
         .decay = 0.02});
  // The creak: a quiet tone shaken 40 times a second by a semitone, starting 20 ms after the snap
  // so that the shell is heard to crack before it moves.
  b.Add({.start = 0.02,
         .duration = 0.1,
         .frequency = 300,
         .wave = Wave::Triangle,
         .gain = 0.2f,
         .attack = 0.005,
         .release = 0.03,
         .decay = 0.03,
         .vibratoHz = 40,
         .vibratoSemitones = 1});
  return b.Finish(std::move(name), 0.5f);
}

Clip FeedingShot(std::string name) {
  ClipBuilder b(1, 0.3, false);
  // The tone falls two octaves, 360 to 90 Hz, for a soft thump, and the noise over it is cut above
  // 2000 Hz, so firing grain is not mistaken for one of the guns.
  b.Add({.duration = 0.2,
         .frequency = 360,
         .frequencyEnd = 90,
         .gain = 0.7f,
         .attack = 0.001,
         .release = 0.04,
         .decay = 0.05});
  b.Add({.duration = 0.08,
         .wave = Wave::Noise,
         .gain = 0.4f,
         .attack = 0.0005,
         .release = 0.02,
         .decay = 0.02,
         .lowpassHz = 2000,
         .seed = 201});
  return b.Finish(std::move(name), 0.65f);
}

// ============================================================================
// Music: two stereo loops, written as notes on a beat grid. Notes that ring past
// the end wrap to the start, so the loops join without a seam.
// ============================================================================

struct Note {
  // Start and length are counted in beats, and the loops turn them into seconds through kBeat, so
  // the tempo can change in one place. MusicNormal's bass uses midi as an offset from the bar's
  // root instead of as a note.
  double beat, beats;
  float midi;
};

Clip MusicNormal(std::string name) {
  constexpr double kBeat = 0.5;  // 120 beats a minute, 8 bars of 4: 16 s
  constexpr int kBars = 8;
  ClipBuilder b(2, kBars * 4 * kBeat, true);
  // C G Am F C G F G, voiced close around middle C.
  const std::array<std::array<float, 3>, kBars> chords = {{{60, 64, 67},
                                                           {59, 62, 67},
                                                           {57, 60, 64},
                                                           {57, 60, 65},
                                                           {60, 64, 67},
                                                           {59, 62, 67},
                                                           {57, 60, 65},
                                                           {59, 62, 67}}};
  // The bass root of each bar, in step with the chords above. Both are indexed by bar, so a change
  // of harmony has to be made in the two tables together.
  const float roots[kBars] = {36, 43, 45, 41, 36, 43, 41, 43};
  const std::vector<Note> melody = {
      {0, 1, 72},    {1, 0.5, 74},    {1.5, 0.5, 76},  {2, 1, 79},      {3, 1, 76},                    // C
      {4, 1.5, 74},  {5.5, 0.5, 71},  {6, 1, 74},      {7, 1, 79},                                     // G
      {8, 1, 76},    {9, 0.5, 74},    {9.5, 0.5, 72},  {10, 1.5, 69},   {11.5, 0.5, 72},               // Am
      {12, 1, 77},   {13, 1, 76},     {14, 2, 72},                                                     // F
      {16, 0.5, 72}, {16.5, 0.5, 74}, {17, 0.5, 76},   {17.5, 0.5, 79}, {18, 1, 81},     {19, 1, 79},  // C
      {20, 1, 79},   {21, 0.5, 76},   {21.5, 0.5, 74}, {22, 2, 74},                                    // G
      {24, 1, 77},   {25, 0.5, 76},   {25.5, 0.5, 74}, {26, 1, 72},     {27, 1, 69},                   // F
      {28, 1, 71},   {29, 1, 74},     {30, 2, 67},                                                     // G
  };

  for (int bar = 0; bar < kBars; ++bar) {
    // A bar lasts 2 s, so the last of the eight starts at 14 s and ends where the loop does.
    const double at = bar * 4 * kBeat;
    // Bass: root, octave, fifth, octave.
    const Note bass[] = {{0, 0.8, 0}, {1.5, 0.4, 12}, {2, 0.8, 7}, {3.5, 0.4, 12}};
    for (const Note& n : bass) {
      // The note's midi is added to the root: over a root of 36 the four notes are 36, 48, 43 and
      // 48. The last starts at beat 3.5 and ends 50 ms before the next bar.
      b.Add({.start = at + n.beat * kBeat,
             .duration = n.beats * kBeat,
             .frequency = MidiToHz(roots[bar] + n.midi),
             .wave = Wave::Triangle,
             .gain = 0.32f,
             .attack = 0.005,
             .release = 0.05,
             .decay = 0.25,
             .lowpassHz = 900});
    }
    // Chord stabs on the off-beats, alternating a little left and right.
    for (int k = 0; k < 4; ++k) {
      for (float note : chords[bar]) {
        // Half a beat after each of the four beats, so the chord answers the drums instead of
        // doubling them. Three notes sound at once, hence the low gain of each.
        b.Add({.start = at + (k + 0.5) * kBeat,
               .duration = 0.22,
               .frequency = MidiToHz(note),
               .wave = Wave::Saw,
               .gain = 0.07f,
               .attack = 0.003,
               .release = 0.06,
               .decay = 0.1,
               .pan = k % 2 ? 0.3f : -0.3f,
               .lowpassHz = 2500,
               .detuneCents = 7});
      }
    }
    // Drums: kick on 1 and 3, clap on 2 and 4, hats on every eighth.
    for (int k = 0; k < 2; ++k) {
      // With k at 0 and 1 the kicks fall on beats 0 and 2 counted from zero, and the claps below
      // on 1 and 3. The clap seeds run from 300 to 315, a new one for each clap.
      b.Add({.start = at + 2 * k * kBeat,
             .duration = 0.25,
             .frequency = 130,
             .frequencyEnd = 45,
             .gain = 0.3f,
             .attack = 0.001,
             .release = 0.05,
             .decay = 0.08});
      b.Add({.start = at + (2 * k + 1) * kBeat,
             .duration = 0.18,
             .wave = Wave::Noise,
             .gain = 0.16f,
             .attack = 0.001,
             .release = 0.05,
             .decay = 0.05,
             .lowpassHz = 6000,
             .highpassHz = 1200,
             .seed = static_cast<uint32_t>(300 + 2 * bar + k)});
    }
    for (int k = 0; k < 8; ++k) {
      // Hats come every 0.25 s and the odd ones, between the beats, are the louder, which gives
      // the rhythm its lift. Seeds 400 to 463 keep the 64 hits from sharing noise.
      b.Add({.start = at + k * 0.5 * kBeat,
             .duration = 0.05,
             .wave = Wave::Noise,
             .gain = k % 2 ? 0.08f : 0.05f,
             .attack = 0.0005,
             .release = 0.01,
             .decay = 0.012,
             .pan = 0.25f,
             .highpassHz = 7000,
             .seed = static_cast<uint32_t>(400 + 8 * bar + k)});
    }
  }
  for (const Note& n : melody) {
    // The extra 0.15 s lets a note ring into the next. The final note starts at 15 s and ends at
    // 16.15 s, so its last 0.15 s wraps to the start of the loop.
    b.Add({.start = n.beat * kBeat,
           .duration = n.beats * kBeat + 0.15,
           .frequency = MidiToHz(n.midi),
           .gain = 0.24f,
           .attack = 0.004,
           .release = 0.12,
           .decay = 0.35,
           .pan = 0.1f,
           .fmRatio = 1.0f,
           .fmIndex = 1.2f});
  }
  // Rounds off the drum peaks so the loop sits as loud as the fog music.
  b.Saturate(1.5f);
  return b.Finish(std::move(name), 0.6f);
}

Clip MusicFog(std::string name) {
  constexpr double kBeat = 0.75;  // 80 beats a minute, 4 bars of 4: 12 s
  constexpr int kBars = 4;
  constexpr double kBar = 4 * kBeat;
  ClipBuilder b(2, kBars * kBar, true);
  // Am, Fmaj7, C/G, Em: soft pads that swell into each other.
  const std::vector<std::vector<float>> chords = {{57, 60, 64}, {53, 57, 60, 64}, {55, 60, 64}, {52, 55, 59}};
  const float roots[kBars] = {45, 41, 43, 40};
  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * kBar;
    for (std::size_t i = 0; i < chords[bar].size(); ++i) {
      // A pad outlasts its 3 s bar by 1.2 s and takes 1 s to swell, so the old chord fades while
      // the new one rises. The fourth starts at 9 s, ends at 13.2 s and covers the seam in the
      // same way.
      b.Add({.start = at,
             .duration = kBar + 1.2,
             .frequency = MidiToHz(chords[bar][i]),
             .wave = Wave::Saw,
             .gain = 0.07f,
             .attack = 1.0,
             .release = 1.4,
             .pan = -0.5f + static_cast<float>(i) / static_cast<float>(chords[bar].size() - 1),
             .vibratoHz = 0.3f,
             .vibratoSemitones = 0.05f,
             .lowpassHz = 900,
             .detuneCents = 9});
    }
    // The root an octave below the table, 45 becoming 33, with softer fades and a filter at 300
    // Hz, so it supports the pads without a clear start of its own.
    b.Add({.start = at,
           .duration = kBar + 0.8,
           .frequency = MidiToHz(roots[bar] - 12),
           .wave = Wave::Triangle,
           .gain = 0.3f,
           .attack = 0.6,
           .release = 1.0,
           .lowpassHz = 300});
  }
  const std::vector<Note> bells = {{0, 2, 76},  {1.5, 2, 72},  {2.5, 3, 69}, {4.5, 2, 72},
                                   {6, 2, 76},  {7, 3, 77},    {8.5, 2, 79}, {10, 2, 76},
                                   {11, 2, 72}, {12.5, 2, 71}, {14, 3, 67},  {15, 2, 64}};
  for (std::size_t i = 0; i < bells.size(); ++i) {
    const Note& n = bells[i];
    // Bells start on whole and half beats, at 0.75 s a beat, and alternate sides by index. The
    // last starts at 11.25 s and lasts 2 s, so 1.25 s of it wraps to the start.
    b.Add({.start = n.beat * kBeat,
           .duration = n.beats * kBeat + 0.5,
           .frequency = MidiToHz(n.midi),
           .gain = 0.12f,
           .attack = 0.003,
           .release = 0.4,
           .decay = 0.9,
           .pan = i % 2 ? 0.35f : -0.35f,
           .fmRatio = 3.5f,
           .fmIndex = 1.6f});
  }
  // Mist: three long breaths of filtered noise that overlap around the loop.
  for (int i = 0; i < 3; ++i) {
    // The breaths start at 0, 4 and 8 s and last 6 s, so neighbours overlap by 2 s and the third
    // wraps 2 s into the first. That spacing is a third of the 12 s loop; keep the two together.
    b.Add({.start = 4.0 * i,
           .duration = 6.0,
           .wave = Wave::Noise,
           .gain = 0.09f,
           .attack = 2.5,
           .release = 2.5,
           .pan = i == 1 ? 0.4f : -0.3f,
           .lowpassHz = 500,
           .highpassHz = 100,
           .seed = static_cast<uint32_t>(500 + i)});
  }
  // The delay, 0.5625 s, is three quarters of the 0.75 s beat, so the repeats of the bells fall
  // between beats. It has to be worked out again if kBeat changes.
  b.Echo(0.5625, 0.4f, 0.5f);
  return b.Finish(std::move(name), 0.42f);
}

// ============================================================================
// The table
// ============================================================================

using Generator = Clip (*)(std::string);

// Joins what a caller may know about a sound to the function that makes it. The generator is a
// plain function pointer, so a lambda in the table can fix an extra argument but cannot capture.
struct Entry {
  SoundInfo info;
  Generator make;
};

constexpr std::string_view kShots = "Shots";
constexpr std::string_view kMusic = "Music";

// The second value says whether the sound loops, and it should agree with how the generator sets
// up its ClipBuilder. The loudness is not given here: Infos fills it in on its own copy, so read
// it through Find or Sounds and not from an entry.
const Entry kEntries[] = {
    {{"peck", false, kShots, "the beak taps a seed"}, Peck},
    {{"wood", false, kShots, "a peck that hits no seed"}, Wood},
    {{"eat", false, kShots, "a good seed (or an insect) is eaten"}, Eat},
    {{"worm_hello", false, kShots, "an ordinary worm comes out"},
     [](std::string n) { return WormHello(n, false); }},
    {{"worm_hello_gold", false, kShots, "a gold worm comes out"},
     [](std::string n) { return WormHello(n, true); }},
    {{"worm_taken", false, kShots, "a worm is taken"}, WormTaken},
    {{"chick_eat", false, kShots, "a chick catches a grain"}, ChickEat},
    {{"cough_1", false, kShots, "the bird coughs (one of three)"}, [](std::string n) { return Cough(n, 0); }},
    {{"cough_2", false, kShots, "the bird coughs (one of three)"}, [](std::string n) { return Cough(n, 1); }},
    {{"cough_3", false, kShots, "the bird coughs (one of three)"}, [](std::string n) { return Cough(n, 2); }},
    {{"fail", false, kShots, "the level is lost"}, Fail},
    {{"shot_ak47", false, kShots, "rifle shot"}, ShotAk47},
    {{"shot_glock", false, kShots, "pistol shot"}, ShotGlock},
    {{"shot_shotgun", false, kShots, "shotgun blast and pump"}, ShotShotgun},
    {{"knife_swish", false, kShots, "knife swing"}, KnifeSwish},
    {{"step", false, kShots, "a footstep"}, Step},
    {{"bomb", false, kShots, "a bomb seed explodes"}, Bomb},
    {{"final_explosion", false, kShots, "the fruit bursts when a level is won"}, FinalExplosion},
    {{"hull_crack", false, kShots, "a hull cracks open"}, HullCrack},
    {{"laser", false, kShots, "a laser seed fires"}, Laser},
    {{"freeze", false, kShots, "the freeze starts"}, Freeze},
    {{"ufo_start", false, kShots, "the UFO arrives or leaves"}, UfoStart},
    {{"ufo_idle", true, kShots, "the UFO hovers (loop)"}, UfoIdle},
    {{"ufo_shot", false, kShots, "the UFO shoots a seed"}, UfoShot},
    {{"color_switch", false, kShots, "bad seeds turn good"}, ColorSwitch},
    {{"click", false, kShots, "a button is pressed"}, Click},
    {{"detonator_click", false, kShots, "a detonator is pressed"}, DetonatorClick},
    {{"timer_tick", true, kShots, "a bomb timer ticks (loop; pitch rises with the count)"}, TimerTick},
    {{"star_blink", false, kShots, "a star lights up"}, StarBlink},
    {{"error", false, kShots, "a star is lost"}, Error},
    {{"coin", false, kShots, "a coin is gained"}, Coin},
    {{"tear", false, kShots, "a paper page tears"}, Tear},
    {{"whoosh", false, kShots, "something flies past, a panel slides"}, Whoosh},
    {{"magic", false, kShots, "a new bird comes into view"}, Magic},
    {{"shine", false, kShots, "a new record glows"}, Shine},
    {{"fireworks", false, kShots, "celebration"}, Fireworks},
    {{"tutorial_good", false, kShots, "tutorial cue: eat these"}, TutorialGood},
    {{"tutorial_bad", false, kShots, "tutorial cue: avoid these"}, TutorialBad},
    {{"game_over", false, kShots, "the cannon game is over"}, GameOver},
    {{"insect_buzz", true, kShots, "an insect buzzes (loop)"}, InsectBuzz},
    {{"pistachio_open", false, kShots, "a shell opens or closes"}, PistachioOpen},
    {{"feeding_shot", false, kShots, "the cannon fires a grain"}, FeedingShot},
    {{"music_normal", true, kMusic, "music of ordinary levels (loop, 16 s)"}, MusicNormal},
    {{"music_fog", true, kMusic, "music of fog levels (loop, 12 s)"}, MusicFog},
};

// Loudness targets: every effect at one level, so the most frequent feedback is as clear as the
// rare big moments; the loops that run under play and the music some decibels below them.
constexpr double kEffectLoudness = -16.0;
constexpr double kLoopLoudness = -20.0;
constexpr double kMusicLoudness = -24.0;
// A bomb timer's loop is mostly the silence between its ticks: at the loops' level its ticks
// would have to peak above full scale.
constexpr std::pair<std::string_view, double> kLoudnessExceptions[] = {{"timer_tick", -24.0}};
// No clip on its own reaches the master limiter's ceiling (-1 dBTP), measured between the samples
// as well as on them.
constexpr double kClipTruePeakDb = -1.2;

// A named exception wins over the group, and the group over the loop flag. So timer_tick gets -24
// although it is a loop in Shots, and the music gets -24 instead of the -20 of other loops.
double TargetLoudness(const SoundInfo& info) {
  for (const auto& [name, lufs] : kLoudnessExceptions) {
    if (name == info.name) return lufs;
  }
  if (info.group == kMusic) return kMusicLoudness;
  return info.loop ? kLoopLoudness : kEffectLoudness;
}

// The clip scaled to its target loudness, as far as its true peak allows. The music is a programme,
// measured over its whole length; an effect by its loudest 400 ms, as it is heard going by.
std::shared_ptr<const engine::AudioClip> Leveled(const engine::AudioClip& clip, const SoundInfo& info) {
  const std::span<const float> samples = clip.Samples();
  // A momentary reading wraps its windows for a loop, so the flag must be the sound's own. Silence
  // reads -120, which keeps the gain below finite, and zero samples stay zero.
  const double now = info.group == kMusic ? IntegratedLoudness(samples, clip.Channels())
                                          : MomentaryLoudness(samples, clip.Channels(), info.loop);
  // The room left under the ceiling in decibels; it is negative when the peak is already above it,
  // and the clip is then turned down.
  const double headroom = kClipTruePeakDb - TruePeakDb(samples, clip.Channels());
  // The smaller of the two changes wins. A clip at -20 LUFS peaking at -4 dBTP with a target of
  // -16 wants 4 dB but has room for 2.8, so it is scaled by about 1.38 and ends at -17.2 LUFS. As
  // both readings move with the clip's level, a generator's plain volume cancels out here.
  const auto gain = static_cast<float>(std::pow(10.0, std::min(info.loudness - now, headroom) / 20.0));
  // The clip handed in is constant, so its samples are copied and a new clip is made under the
  // same name.
  std::vector<float> scaled(samples.begin(), samples.end());
  for (float& s : scaled) s *= gain;
  return engine::AudioClip::Make(clip.Name(), clip.Channels(), std::move(scaled));
}

const std::vector<SoundInfo>& Infos() {
  // Built once, on first use, and the language makes that safe when the first use is on a worker
  // thread. The list does not change afterwards, so pointers from Find stay good while the program
  // runs.
  static const std::vector<SoundInfo> infos = [] {
    std::vector<SoundInfo> v;
    for (const Entry& e : kEntries) {
      v.push_back(e.info);
      v.back().loudness = TargetLoudness(e.info);
    }
    return v;
  }();
  return infos;
}

// Every clip's shape as the generators make it, so a run that sends no sound anywhere can keep
// time with silent stand-ins instead of synthesising (a test holds this table to the real clips).
struct Shape {
  // Frames count once for both channels: music_normal has 768000 frames, 16 s at 48 kHz, and twice
  // as many samples. A change to a generator that alters its length or channels must be carried
  // into this table.
  std::string_view name;
  int channels;
  int64_t frames;
};
constexpr Shape kShapes[] = {
    {"peck", 1, 3352},
    {"wood", 1, 7200},
    {"eat", 1, 9597},
    {"worm_hello", 1, 15839},
    {"worm_hello_gold", 1, 23468},
    {"worm_taken", 1, 14400},
    {"chick_eat", 1, 10540},
    {"cough_1", 1, 14400},
    {"cough_2", 1, 23980},
    {"cough_3", 1, 28764},
    {"fail", 1, 64316},
    {"shot_ak47", 1, 14400},
    {"shot_glock", 1, 12000},
    {"shot_shotgun", 1, 36000},
    {"knife_swish", 1, 13435},
    {"step", 1, 5760},
    {"bomb", 1, 48000},
    {"final_explosion", 1, 86400},
    {"hull_crack", 1, 28800},
    {"laser", 1, 19199},
    {"freeze", 2, 76796},
    {"ufo_start", 1, 40798},
    {"ufo_idle", 1, 48000},
    {"ufo_shot", 1, 7673},
    {"color_switch", 2, 76773},
    {"click", 1, 1438},
    {"detonator_click", 1, 5760},
    {"timer_tick", 1, 24000},
    {"star_blink", 1, 26352},
    {"error", 1, 17280},
    {"coin", 1, 22072},
    {"tear", 1, 19186},
    {"whoosh", 1, 26392},
    {"magic", 2, 71196},
    {"shine", 2, 62361},
    {"fireworks", 2, 134400},
    {"tutorial_good", 2, 57600},
    {"tutorial_bad", 1, 36950},
    {"game_over", 1, 55195},
    {"insect_buzz", 1, 24000},
    {"pistachio_open", 1, 9600},
    {"feeding_shot", 1, 14400},
    {"music_normal", 2, 768000},
    {"music_fog", 2, 576000},
};

// Sounds this long are made on a worker thread when asked for soon (the music loops).
constexpr int64_t kMadeLaterFrames = 4 * engine::kAudioSampleRate;

// Null means that the sound is not in the table, and both callers then fall back to building it
// for real.
const Shape* FindShape(std::string_view name) {
  for (const Shape& shape : kShapes) {
    if (shape.name == name) return &shape;
  }
  return nullptr;
}

}  // namespace

std::span<const SoundInfo> SoundBank::Sounds() { return Infos(); }

const SoundInfo* SoundBank::Find(std::string_view name) {
  for (const SoundInfo& info : Infos()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Touches no cache and reads only tables that do not change, which is what lets GetSoon run it on
// another thread. A generator that returns nothing gives null here without the warning, which is
// for unknown names.
std::shared_ptr<const engine::AudioClip> SoundBank::Build(std::string_view name) {
  for (const Entry& e : kEntries) {
    if (e.info.name != name) continue;
    const auto made = e.make(std::string(name));
    // Find cannot come back null here, because Infos is filled from the same table in which the
    // name was just found.
    return made ? Leveled(*made, *Find(name)) : nullptr;
  }
  engine::Log::Warning("sounds: there is no sound named \"" + std::string(name) +
                       "\"; see content/sounds/README.md");
  return nullptr;
}

std::shared_ptr<const engine::AudioClip> SoundBank::Silent(std::string_view name) {
  if (const Shape* shape = FindShape(name))
    return engine::AudioClip::Silent(std::string(name), shape->channels, shape->frames);
  return Build(name);  // a sound the table does not know yet: the real thing, at its cost
}

std::shared_ptr<const engine::AudioClip> SoundBank::Cached(
    Cache& cache, std::string_view name, std::shared_ptr<const engine::AudioClip> (*make)(std::string_view)) {
  if (const auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = make(name);
  // A null result is not stored, so an unknown name is looked up, and warned about, again on each
  // call.
  if (clip) cache.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const engine::AudioClip> SoundBank::Get(std::string_view name) {
  return Cached(clips_, name, Build);
}

std::shared_ptr<const engine::AudioClip> SoundBank::GetSoon(std::string_view name) {
#if defined(__EMSCRIPTEN__)
  // The web build has no threads (they would need the page served cross-origin isolated): a
  // worker thread cannot start there, so the sound is made now, as Get does.
  return Get(name);
#else
  // A clip still being made is returned from here too, so asking twice for one piece of music
  // starts a single worker.
  if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
  const Shape* shape = FindShape(name);
  // At 48 kHz the limit is 192000 frames. Only the two music loops reach it; fireworks, the next
  // longest at 134400, is made at once.
  if (!shape || shape->frames < kMadeLaterFrames) return Get(name);
  auto pending = engine::AudioClip::Pending(std::string(name), shape->channels, shape->frames);
  // Stored before the work starts, so Get also finds the pending clip. Only the calling thread
  // touches the cache, and there is no lock, so a bank must not be shared between threads.
  clips_.emplace(std::string(name), pending);
  // The worker holds its own reference to the clip and its own copy of the name, since the
  // caller's view may be gone by the time it runs. It does not use the bank itself.
  work_.push_back(std::async(std::launch::async, [pending, n = std::string(name)] {
    if (const auto made = Build(n)) engine::AudioClip::Complete(*pending, *made);
  }));
  return pending;
#endif
}

// Makes the sounds that GetSoon would put off, on the calling thread, so later requests find them
// finished. One that GetSoon has already started is taken from the cache as it stands: it is
// neither built again nor waited for.
void SoundBank::MakeLongSoundsNow() {
  for (const Shape& shape : kShapes) {
    if (shape.frames >= kMadeLaterFrames) Get(shape.name);
  }
}

SoundBank::~SoundBank() {
  // Lets running workers finish before the bank's members go, so no synthesis outlives the bank.
  // Destroying a bank soon after asking for music can therefore take as long as making it.
  for (auto& w : work_) w.wait();
}

std::shared_ptr<const engine::AudioClip> SoundBank::GetSilent(std::string_view name) {
  // A cache of its own keeps silent clips from being returned by Get under the same name.
  return Cached(silentClips_, name, Silent);
}

}  // namespace content
