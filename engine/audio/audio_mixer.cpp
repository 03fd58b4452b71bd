/*
 * Mixes playing clips into interleaved stereo, with the work split between the main thread and one
 * consumer, the audio side. The main thread keeps a SlotState per voice and sends Play, Stop and
 * Params commands through a queue; Render or Skip takes them in, moves the matching Voice on and
 * reports its end through a second queue, which DrainEnded empties to free the slot. A generation
 * number ties commands, replies and handles to one use of a slot. Group gains and voice positions
 * cross between the sides as atomics. Update has to be called regularly, since it retries what a
 * full queue refused.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/sinc_resampler.h"
#include "engine/core/log.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Pitch glides toward a new value with this time constant; a step in playback
// rate would be heard as a click or a warble.
constexpr double kPitchGlideSeconds = 0.025;
// Volume changes and stops ramp linearly over this long, whatever the distance.
constexpr float kGainRampFrames = 0.005f * kAudioSampleRate;
// The floor stays above zero so that a voice always moves on and a one-shot reaches its end; at
// 1/64 a one-second clip lasts 64 seconds.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 8.0f;

// The share of the remaining distance covered per sample: 0.025 s is 1200 samples, so about
// 0.00083, and some 63% of a pitch change is done after those 1200 samples.
const float kPitchGlide = static_cast<float>(1.0 - std::exp(-1.0 / (kPitchGlideSeconds * kAudioSampleRate)));

// At or below the floor the gain is exactly zero rather than very small, so the group is truly
// silent. Above it, 0 dB gives 1 and -20 dB gives 0.1.
float DecibelsToGain(float decibels) {
  return decibels <= AudioMixer::kSilenceDb ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

// Finiteness is tested first because clamp would let a NaN through, and a NaN pitch would spoil
// the voice's position for good.
float SanePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }
float SaneVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// An exponential approach only creeps toward its target, so the last 0.01% is jumped. Reaching the
// exact value matters: AdvanceVoice compares for equality to end the glide and to use its direct
// path at pitch 1.
float GlidePitch(float pitch, float target) {
  pitch += (target - pitch) * kPitchGlide;
  return std::abs(target - pitch) < 1e-4f * target ? target : pitch;
}

// The min and max stop an overshoot, so the gain lands exactly on the target and the caller's
// inequality test ends the ramp.
float RampGain(float gain, float target, float step) {
  return gain < target ? std::min(gain + step, target) : std::max(gain - step, target);
}

// True when a one-shot has reached the end of its clip; a loop wraps around instead.
bool PassedTheEnd(double& position, double end, bool loop) {
  if (position < end) return false;
  if (!loop) return true;
  // A single time-only step can cross the end several times, so the remainder is taken instead of
  // one length: position 250 in a clip of 100 frames becomes 50.
  position = std::fmod(position, end);
  return false;
}

}  // namespace

AudioMixerDef DefaultAudioMixerDef() {
  return {
      .groups = {{"Master", ""}, {"Music", "Master"}, {"Shots", "Master"}},
      .parameters = {{"MusicVolume", "Music", 0.0f}, {"ShotsVolume", "Shots", 0.0f}},
  };
}

// Bad entries are logged and left out, and the rest still load. Order counts: a parent must come
// before its children, and leaving out a group also leaves out the groups and parameters that name
// it.
AudioMixer::AudioMixer(const AudioMixerDef& def) : limiterOn_(def.limiter) {
  for (const AudioGroupDef& g : def.groups) {
    if (static_cast<int>(groups_.size()) == kMaxGroups) {
      Log::Error("audio: more than " + std::to_string(kMaxGroups) + " mixer groups; \"" + g.name +
                 "\" is left out");
      continue;
    }
    if (g.name.empty() || FindGroup(g.name) >= 0) {
      Log::Error("audio: mixer group name \"" + g.name + "\" is empty or used twice; the group is left out");
      continue;
    }
    int parent = -1;
    if (!g.parent.empty()) {
      // Searching only the groups added so far gives every parent a lower index than its child. No
      // cycle can form, not even a group naming itself, so the walk in EffectiveGain ends.
      parent = FindGroup(g.parent);
      if (parent < 0) {
        Log::Error("audio: mixer group \"" + g.name + "\" names parent \"" + g.parent +
                   "\", which is not defined before it; the group is left out");
        continue;
      }
    }
    groups_.push_back({g.name, parent, 0.0f});
  }
  // Play falls back to group 0 for an unknown name, so at least one group must exist.
  if (groups_.empty()) groups_.push_back({"Master", -1, 0.0f});

  for (const AudioParameterDef& p : def.parameters) {
    const int group = FindGroup(p.group);
    if (group < 0) {
      Log::Error("audio: mixer parameter \"" + p.name + "\" names unknown group \"" + p.group +
                 "\"; it is left out");
      continue;
    }
    const bool taken = std::any_of(parameters_.begin(), parameters_.end(),
                                   [&](const Parameter& q) { return q.name == p.name; });
    if (p.name.empty() || taken) {
      Log::Error("audio: mixer parameter name \"" + p.name + "\" is empty or used twice; it is left out");
      continue;
    }
    parameters_.push_back({p.name, group});
    // The level is stored in the group, not in the parameter. Two parameters naming one group
    // therefore share a level, and the later definition sets the starting value.
    groups_[group].decibels = std::isfinite(p.decibels) ? std::clamp(p.decibels, kSilenceDb, kMaxDb) : 0.0f;
  }
  PublishGains();
}

AudioMixer::~AudioMixer() {
  assert(!consumerAttached_.load() && "destroy the audio backend before the mixer it plays");
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& AudioMixer::GroupName(int group) const {
  assert(group >= 0 && group < GroupCount() && "GroupName needs an index below GroupCount()");
  return groups_[static_cast<std::size_t>(group)].name;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  for (const Parameter& p : parameters_) {
    if (p.name != parameter) continue;
    if (!std::isfinite(decibels)) {
      Log::Warning("audio: mixer parameter \"" + p.name + "\" was given a non-finite level; it keeps " +
                   std::to_string(groups_[p.group].decibels) + " dB");
      return false;
    }
    // A level clamped to the floor silences this group and everything below it, since its zero
    // gain multiplies into each descendant.
    groups_[p.group].decibels = std::clamp(decibels, kSilenceDb, kMaxDb);
    PublishGains();
    return true;
  }
  std::string known;
  for (const Parameter& p : parameters_) known += (known.empty() ? "" : ", ") + p.name;
  Log::Warning("audio: the mixer exposes no parameter \"" + std::string(parameter) + "\" (it has: " + known +
               ")");
  return false;
}

// For an unknown name `decibels` is left as the caller set it.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  for (const Parameter& p : parameters_) {
    if (p.name == parameter) {
      decibels = groups_[p.group].decibels;
      return true;
    }
  }
  return false;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
  std::vector<std::string> names;
  for (const Parameter& p : parameters_) names.push_back(p.name);
  return names;
}

void AudioMixer::SetMasterVolume(float linear) {
  masterVolume_ = SaneVolume(linear);
  PublishGains();
}

// Multiplies the gains from the group up to its root, then by the master volume. With Shots and
// Master both at -6 dB and full master volume the result is about 0.25.
float AudioMixer::EffectiveGain(int group) const {
  float gain = masterVolume_;
  for (int g = group; g >= 0 && g < GroupCount(); g = groups_[g].parent)
    gain *= DecibelsToGain(groups_[g].decibels);
  return gain;
}

void AudioMixer::PublishGains() {
  // All groups are recomputed because a change to one reaches its descendants. Relaxed stores are
  // enough: each gain stands alone, and sounding voices ramp toward whatever value they read.
  for (int g = 0; g < GroupCount(); ++g) groupGains_[g].store(EffectiveGain(g), std::memory_order_relaxed);
}

// --- Main thread: voices ---

VoiceHandle AudioMixer::Play(std::shared_ptr<const AudioClip> clip, std::string_view group,
                             const VoiceDef& def) {
  if (!clip) {
    Log::Warning("audio: Play was given no clip (group \"" + std::string(group) + "\"); nothing plays");
    return {};
  }
  int g = FindGroup(group);
  if (g < 0) {
    Log::Warning("audio: clip \"" + clip->Name() + "\" asked for unknown mixer group \"" +
                 std::string(group) + "\"; it plays in \"" + groups_[0].name + "\"");
    g = 0;
  }
  // Ended voices are taken in first, so that they neither count as copies nor hold slots this
  // start could use.
  DrainEnded();
  // A start beyond the cap for this clip takes over its oldest copy (oldest: lowest generation).
  SlotState* oldest = nullptr;
  int copies = 0;
  for (SlotState& s : slots_) {
    // Copies are matched by clip object, not by name. A copy already told to stop is no longer
    // `playing` and does not count.
    if (!s.playing || s.clip.get() != clip.get()) continue;
    ++copies;
    if (oldest == nullptr || s.generation < oldest->generation) oldest = &s;
  }
  // The stopped copy keeps its slot until the audio side reports its end, so the new voice still
  // needs another free slot below.
  if (copies >= kMaxCopiesOfAClip) Stop({static_cast<uint32_t>(oldest - slots_.data()), oldest->generation});
  // A slot is free when it holds no clip. Testing `playing` would be wrong: a stopped voice may
  // still be fading, and the audio side still reads its clip.
  const auto free = std::find_if(slots_.begin(), slots_.end(), [](const SlotState& s) { return !s.clip; });
  if (free == slots_.end()) {
    Log::Warning("audio: all " + std::to_string(kMaxVoices) + " voices are busy; clip \"" + clip->Name() +
                 "\" is not played");
    return {};
  }
  const auto slot = static_cast<uint32_t>(free - slots_.begin());
  const uint32_t generation = nextGeneration_++;
  // When the 32-bit count wraps, it goes on from 1 and passes over 0.
  if (nextGeneration_ == 0) nextGeneration_ = 1;

  const double start = std::isfinite(def.startTime) ? def.startTime * double{kAudioSampleRate} : 0.0;
  Command command;
  command.type = CommandType::Play;
  command.slot = static_cast<uint8_t>(slot);
  command.group = static_cast<uint8_t>(g);
  command.loop = def.loop;
  command.generation = generation;
  // The queue carries a bare pointer. The slot's shared pointer keeps the clip alive until
  // DrainEnded, so the audio side never touches a reference count or frees samples.
  command.clip = clip.get();
  command.volume = SaneVolume(def.volume);
  command.pitch = SanePitch(def.pitch);
  // A start beyond the clip is moved to its last frame, which keeps the first read in range: 2 s
  // into a one-second clip asks for frame 96000 and gets 47999.
  command.startFrame = std::clamp(start, 0.0, static_cast<double>(clip->Frames() - 1));
  // The slot is idle on the audio side until this command arrives, so the main
  // thread may set its position first.
  positions_[slot].store(command.startFrame, std::memory_order_relaxed);
  // A refused start is not retried. The slot's state has not been filled in yet, so it stays free
  // and the caller gets an empty handle.
  if (!Send(command)) return {};

  SlotState& s = *free;
  s.clip = std::move(clip);
  s.generation = generation;
  s.playing = true;
  s.stopPending = false;
  s.paramsPending = false;
  s.volume = command.volume;
  s.pitch = command.pitch;
  s.loop = command.loop;
  return {slot, generation};
}

// The handle is dropped, so the caller cannot adjust this voice; it runs to its end unless StopAll
// or the copy limit in Play stops it.
void AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, std::string_view group, float volume) {
  VoiceDef def;
  def.volume = volume;
  (void)Play(std::move(clip), group, def);
}

// Slots are reused, so the generation decides whether a handle still means this voice. Handles of
// stopped or ended voices give null, which makes the calls built on this do nothing.
AudioMixer::SlotState* AudioMixer::Resolve(VoiceHandle voice) {
  if (!voice.IsValid() || voice.slot >= slots_.size()) return nullptr;
  SlotState& s = slots_[voice.slot];
  return s.playing && s.generation == voice.generation ? &s : nullptr;
}

void AudioMixer::Stop(VoiceHandle voice) {
  SlotState* s = Resolve(voice);
  if (!s) return;
  // The voice counts as stopped at once, though it may still be fading on the audio side. The clip
  // stays in the slot until the end is reported.
  s->playing = false;
  Command command;
  command.type = CommandType::Stop;
  command.slot = static_cast<uint8_t>(voice.slot);
  command.generation = voice.generation;
  s->stopPending = !Send(command);
  resendPending_ = resendPending_ || s->stopPending;
}

void AudioMixer::StopAll() {
  // Idle slots need no test here: Resolve turns them away inside Stop.
  for (uint32_t i = 0; i < slots_.size(); ++i) Stop({i, slots_[i].generation});
}

void AudioMixer::SetPitch(VoiceHandle voice, float pitch) {
  if (SlotState* s = Resolve(voice)) {
    s->pitch = SanePitch(pitch);
    // Each Params command carries volume, pitch and loop as they are now, so one that gets through
    // also makes up for any earlier refused change, and the flag can be overwritten.
    s->paramsPending = !SendParams(voice.slot);
    resendPending_ = resendPending_ || s->paramsPending;
  }
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
  if (SlotState* s = Resolve(voice)) {
    s->volume = SaneVolume(volume);
    s->paramsPending = !SendParams(voice.slot);
    resendPending_ = resendPending_ || s->paramsPending;
  }
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop) {
  if (SlotState* s = Resolve(voice)) {
    // Turning the loop off does not cut the sound: the voice plays on to the end of its current
    // pass and ends there.
    s->loop = loop;
    s->paramsPending = !SendParams(voice.slot);
    resendPending_ = resendPending_ || s->paramsPending;
  }
}

bool AudioMixer::IsPlaying(VoiceHandle voice) {
  DrainEnded();
  return Resolve(voice) != nullptr;
}

// This is the place within the clip as of the last mix, not the time since the start: it wraps
// with a loop and moves twice as fast at pitch 2. A voice that has ended gives 0.
float AudioMixer::GetTime(VoiceHandle voice) {
  DrainEnded();
  if (!Resolve(voice)) return 0.0f;
  return static_cast<float>(positions_[voice.slot].load(std::memory_order_relaxed) / kAudioSampleRate);
}

int AudioMixer::PlayingCount() {
  DrainEnded();
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const SlotState& s) { return s.playing; }));
}

void AudioMixer::Update() {
  DrainEnded();
  // Resends are rare (a full queue): most frames have none to look for.
  if (!resendPending_) return;
  resendPending_ = false;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    SlotState& s = slots_[i];
    // A waiting stop goes before waiting parameters, which no longer matter to a voice that is
    // ending. The slot still holds its clip, so its generation cannot have changed.
    if (s.stopPending) {
      Command command;
      command.type = CommandType::Stop;
      command.slot = static_cast<uint8_t>(i);
      command.generation = s.generation;
      s.stopPending = !Send(command);
    } else if (s.paramsPending && s.playing) {
      s.paramsPending = !SendParams(i);
    }
    resendPending_ = resendPending_ || s.stopPending || (s.paramsPending && s.playing);
  }
}

// Replies free the slots. Letting go of the clip here means that, if this was its last owner, its
// samples are freed on the main thread.
void AudioMixer::DrainEnded() {
  while (const auto ended = ended_.Pop()) {
    SlotState& s = slots_[ended->slot];
    if (s.generation != ended->generation) continue;
    s.clip.reset();
    s.playing = false;
    s.stopPending = false;
    s.paramsPending = false;
  }
}

bool AudioMixer::Send(const Command& command) {
  if (commands_.Push(command)) {
    queueFullLogged_ = false;
    return true;
  }
  // Logged once per stretch of refusals; the next accepted command arms the warning again.
  if (!queueFullLogged_) {
    Log::Warning("audio: the command queue is full (" + std::to_string(commands_.MaxSize()) +
                 "); the audio device is not taking commands, changes are retried each frame");
    queueFullLogged_ = true;
  }
  return false;
}

bool AudioMixer::SendParams(uint32_t slot) {
  const SlotState& s = slots_[slot];
  Command command;
  command.type = CommandType::Params;
  command.slot = static_cast<uint8_t>(slot);
  command.generation = s.generation;
  command.volume = s.volume;
  command.pitch = s.pitch;
  command.loop = s.loop;
  return Send(command);
}

// The exchange succeeds for one caller only, so a second consumer is refused until the first
// detaches.
bool AudioMixer::AttachConsumer() {
  bool expected = false;
  return consumerAttached_.compare_exchange_strong(expected, true);
}

void AudioMixer::DetachConsumer() { consumerAttached_.store(false); }

// --- Consumer side: runs on the audio thread; never allocates, locks or logs ---

static_assert(AudioMixer::kMaxVoices <= 64, "the sounding voices are a 64-bit set");

void AudioMixer::ApplyCommands() {
  while (const auto command = commands_.Pop()) {
    Voice& v = voices_[command->slot];
    switch (command->type) {
      case CommandType::Play:
        // Clears everything left by the slot's last voice. No unsent end report can be lost,
        // because the main thread reuses a slot only after taking that report in.
        v = Voice{};
        v.clip = command->clip;
        v.generation = command->generation;
        v.group = command->group;
        v.position = command->startFrame;
        // Both values start equal, so a new voice begins at its pitch without a glide.
        v.pitch = v.pitchTarget = command->pitch;
        v.volume = command->volume;
        v.loop = command->loop;
        v.fresh = true;
        sounding_ |= uint64_t{1} << command->slot;
        freshAny_ = true;
        break;
      case CommandType::Stop:
        // The voice may have ended by itself while the command was waiting, so clip and generation
        // are checked. Only a flag is set; AdvanceVoice does the fade.
        if (v.clip && v.generation == command->generation) v.stopping = true;
        break;
      case CommandType::Params:
        if (v.clip && v.generation == command->generation) {
          v.pitchTarget = command->pitch;
          v.volume = command->volume;
          v.loop = command->loop;
        }
        break;
    }
  }
}

void AudioMixer::StackFreshCopies() {
  // Only voices started since the last mix are fresh (the mix makes them sound): most mixes
  // have none.
  if (!freshAny_) return;
  freshAny_ = false;
  for (int slot = 0; slot < kMaxVoices; ++slot) {
    Voice& v = voices_[slot];
    // Started and stopped before it made a sound (a copy taken over in the same buffer): it ends
    // unheard, with nothing to fade.
    if (v.clip && v.fresh && v.stopping) Finish(slot);
  }
  // Copies of one clip started together from one place at one pitch are the same wave: summed,
  // n of them would be n times as loud (+18 dB for 8). They are set to add as unrelated sounds
  // do, by power, and never past twice the loudest of them (+6 dB).
  for (int first = 0; first < kMaxVoices; ++first) {
    Voice& a = voices_[first];
    // A voice already counted in an earlier group is passed over, so each group is scaled once.
    if (!a.clip || !a.fresh || a.stacked) continue;
    float sum = 0.0f, squares = 0.0f, loudest = 0.0f;
    int copies = 0;
    for (int slot = first; slot < kMaxVoices; ++slot) {
      Voice& b = voices_[slot];
      if (!b.clip || !b.fresh || b.stacked || b.clip != a.clip || b.position != a.position ||
          b.pitch != a.pitch)
        continue;
      // The group gain is included, so copies playing in different groups are weighed by how loud
      // they will really be.
      const float level = b.volume * groupGains_[b.group].load(std::memory_order_relaxed);
      sum += level;
      squares += level * level;
      loudest = std::max(loudest, level);
      b.stacked = true;
      ++copies;
    }
    // A lone voice needs no scaling, and a group of silent copies would divide by zero.
    if (copies < 2 || sum <= 0.0f) continue;
    // Two copies at level 1 give 1.41 / 2, about 0.71 each, and sum to 1.41. Eight would give 2.83
    // by power, so the cap of 2 applies: 0.25 each, summing to 2.
    const float scale = std::min(std::sqrt(squares), 2.0f * loudest) / sum;
    for (int slot = first; slot < kMaxVoices; ++slot) {
      Voice& b = voices_[slot];
      // The same match as above without the `stacked` test, which the first pass has just set. The
      // scale stays with the voice for its whole life, even after the other copies end.
      if (b.clip && b.fresh && b.clip == a.clip && b.position == a.position && b.pitch == a.pitch)
        b.stack = scale;
    }
  }
}

void AudioMixer::Finish(int slot) {
  Voice& v = voices_[slot];
  // With no clip, late Stop and Params commands for this voice are ignored.
  v.clip = nullptr;
  sounding_ &= ~(uint64_t{1} << slot);
  // Every started voice ends exactly once and a slot is reused only after its end
  // is taken in, so at most kMaxVoices replies are ever waiting: the queue holds
  // them all. The retry is a guard, not a path expected to run.
  v.reportPending = !ended_.Push({static_cast<uint8_t>(slot), v.generation});
  reportsPending_ = reportsPending_ || v.reportPending;
}

void AudioMixer::ReportPending() {
  if (!reportsPending_) return;
  reportsPending_ = false;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.reportPending) v.reportPending = !ended_.Push({static_cast<uint8_t>(i), v.generation});
    reportsPending_ = reportsPending_ || v.reportPending;
  }
}

// Adds one voice to `out`, or with a null `out` only moves it on in time. The voice must have a
// clip, which holds for every slot in `sounding_`.
void AudioMixer::AdvanceVoice(int slot, float* out, int64_t frames) {
  Voice& v = voices_[slot];
  const AudioClip& clip = *v.clip;
  // Fetched once per call: a pending clip completed meanwhile stays silent for this buffer and is
  // heard from the next one.
  const std::span<const float> samples = clip.Samples();
  if (samples.empty()) out = nullptr;  // silent, or not made yet: it only keeps time
  const float* data = samples.data();
  const bool stereo = clip.Channels() == 2;
  const int64_t length = clip.Frames();
  const double end = static_cast<double>(length);
  const float target =
      v.stopping ? 0.0f : v.volume * v.stack * groupGains_[v.group].load(std::memory_order_relaxed);
  if (v.fresh) {
    // A one-shot from its start begins at full level (its own attack shapes it); a loop or a
    // start mid-clip may begin on any sample value, so it rises from zero over the ramp.
    v.gain = v.loop || v.position > 0.0 ? 0.0f : target;
    v.fresh = false;
  }
  // The step is set from the present gain, also in mid-ramp, so each change takes 240 frames: from
  // 1 to 0.5 it is 0.5 / 240. The small floor keeps the step above zero when the gain is already
  // there.
  if (target != v.rampTarget) {
    v.rampTarget = target;
    v.rampStep = std::max(std::abs(target - v.gain), 1e-6f) / kGainRampFrames;
  }
  const SincResampler& resampler = SincResampler::Get();

  double pos = v.position;
  float pitch = v.pitch;
  float gain = v.gain;
  bool ended = false;
  int64_t i = 0;
  if (out) {
    for (; i < frames; ++i) {
      // Tested before the frame is written, so a stopping voice ends once its fade has reached
      // zero, or at once if it was silent already.
      if (v.stopping && gain <= 0.0f) {
        ended = true;
        break;
      }
      float left, right;
      const auto whole = static_cast<int64_t>(pos);
      if (pitch == 1.0f && static_cast<double>(whole) == pos) {
        // On a sample at the clip's own rate there is nothing to rebuild.
        left = data[stereo ? 2 * whole : whole];
        right = stereo ? data[2 * whole + 1] : left;
      } else if (stereo) {
        resampler.Read<2>(data, length, v.loop, pos, pitch, left, right);
      } else {
        resampler.Read<1>(data, length, v.loop, pos, pitch, left, right);
      }
      out[2 * i] += gain * left;
      out[2 * i + 1] += gain * right;

      if (gain != target) gain = RampGain(gain, target, v.rampStep);
      if (pitch != v.pitchTarget) pitch = GlidePitch(pitch, v.pitchTarget);
      pos += pitch;
      ended = PassedTheEnd(pos, end, v.loop);
      if (ended) break;
    }
  } else if (v.stopping) {
    // This voice puts nothing in the output, so there is no fade to wait for.
    ended = true;
  } else {
    // Keeping time only: follow the glide sample by sample while it lasts, then
    // jump the rest of the way.
    for (; i < frames && pitch != v.pitchTarget; ++i) {
      pitch = GlidePitch(pitch, v.pitchTarget);
      pos += pitch;
      ended = PassedTheEnd(pos, end, v.loop);
      if (ended) break;
    }
    if (!ended && i < frames) {
      // At a steady pitch the remaining frames are one multiplication: 480 frames at 1.5 move the
      // position by 720.
      pos += static_cast<double>(pitch) * static_cast<double>(frames - i);
      ended = PassedTheEnd(pos, end, v.loop);
    }
    gain = target;
  }

  v.position = pos;
  v.pitch = pitch;
  v.gain = gain;
  // This has to come before Finish. Once the end is reported the main thread may reuse the slot
  // and write a new start position, which a later store would overwrite.
  positions_[slot].store(pos, std::memory_order_relaxed);
  if (ended) Finish(slot);
}

void AudioMixer::Render(float* interleavedStereo, int frames) {
  if (!interleavedStereo || frames <= 0) return;
  // The order matters: commands must be in before fresh copies are compared, and that must happen
  // before AdvanceVoice clears `fresh`.
  ReportPending();
  ApplyCommands();
  StackFreshCopies();
  std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  // In slot order, as a walk over every slot would: a voice that ends leaves the set.
  for (uint64_t left = sounding_; left != 0; left &= left - 1)
    AdvanceVoice(std::countr_zero(left), interleavedStereo, frames);
  if (limiterOn_) {
    limiter_.Process(interleavedStereo, frames);
  } else {
    // Without the limiter, sums beyond full scale are cut off sample by sample.
    for (int i = 0; i < 2 * frames; ++i) interleavedStereo[i] = std::clamp(interleavedStereo[i], -1.0f, 1.0f);
  }
}

// Does what Render does without a buffer: ends are reported and loops wrap, but a stopped voice
// ends immediately. A long stretch costs little, since voices at a steady pitch jump it in one
// step.
void AudioMixer::Skip(int64_t frames) {
  if (frames <= 0) return;
  ReportPending();
  ApplyCommands();
  StackFreshCopies();
  // Walks a copy of the set, because Finish clears bits in `sounding_` on the way. Each step drops
  // the lowest set bit: binary 1010 visits slot 1, then slot 3.
  for (uint64_t left = sounding_; left != 0; left &= left - 1)
    AdvanceVoice(std::countr_zero(left), nullptr, frames);
}

}  // namespace engine
