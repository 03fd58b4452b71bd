#pragma once
// The mixer: named groups in a tree with exposed decibel parameters, a linear
// master volume and a fixed pool of voices. The main thread drives it; one
// backend consumes its commands and mixes (Render) or only keeps time (Skip).

#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"
#include "engine/audio/spsc_queue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A generational id for one playing voice. It reads as not playing once the voice
// has ended, even after its slot plays something else.
struct VoiceHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 is never handed out: the empty handle
  constexpr bool IsValid() const { return generation != 0; }
  constexpr bool operator==(const VoiceHandle&) const = default;
};

struct VoiceDef {
  float volume = 1.0f;     // linear, 0..1
  float pitch = 1.0f;      // playback rate: 2 is an octave up and half as long
  bool loop = false;       // a looping voice plays until stopped
  float startTime = 0.0f;  // seconds into the clip
};

struct AudioGroupDef {
  std::string name;
  std::string parent;  // empty for a root group
};

struct AudioParameterDef {
  std::string name;   // what callers pass to SetFloat/GetFloat
  std::string group;  // the group whose volume it sets
  float decibels = 0.0f;
};

struct AudioMixerDef {
  std::vector<AudioGroupDef> groups;  // a parent comes before its children
  std::vector<AudioParameterDef> parameters;
  // The master bus's look-ahead limiter. Off, the output is the plain sum clamped to full scale,
  // frame for frame with no latency: what tests of the voices themselves measure.
  bool limiter = true;
};

// Master with Music and Shots under it; "MusicVolume" and "ShotsVolume" at 0 dB.
AudioMixerDef DefaultAudioMixerDef();

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;  // one bit each in a 64-bit set
  static constexpr int kMaxGroups = 16;
  static constexpr float kSilenceDb = -80.0f;  // this and below is exact silence
  // Groups only turn down: a boost above unity would drive the music into the limiter.
  static constexpr float kMaxDb = 0.0f;
  // At most this many voices of one clip at once; another start takes over the oldest, so a
  // burst of pecks stays a few pecks loud instead of piling up. Copies started in one buffer
  // (the same wave, in phase) are set to add by power and to at most twice the loudest (+6 dB);
  // a copy taken over before it has sounded ends unheard.
  static constexpr int kMaxCopiesOfAClip = 4;
  // The master bus's look-ahead: everything comes out this many frames after it is mixed.
  static constexpr int kLatencyFrames = Limiter::kLatencyFrames;

  // A bad definition (unknown parent, duplicate name, too many groups) is logged and
  // the offending entry skipped; group 0 always exists, named "Master" if the
  // definition has no groups.
  explicit AudioMixer(const AudioMixerDef& def = DefaultAudioMixerDef());
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- Groups and parameters (main thread) ---
  int FindGroup(std::string_view name) const;  // -1 when there is none
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const std::string& GroupName(int group) const;
  // False, with a warning, for a name the mixer does not expose. Decibels are
  // clamped to [kSilenceDb, kMaxDb].
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;
  std::vector<std::string> ParameterNames() const;
  void SetMasterVolume(float linear);  // clamped to 0..1
  float MasterVolume() const { return masterVolume_; }
  // The linear gain a voice in the group gets: its own and its ancestors' decibels
  // and the master volume.
  float EffectiveGain(int group) const;

  // --- Voices (main thread) ---
  // Starts a voice; the empty handle, with a log line, when the clip is null or all
  // voices are busy. An unknown group is reported and the voice goes to group 0.
  [[nodiscard]] VoiceHandle Play(std::shared_ptr<const AudioClip> clip, std::string_view group,
                                 const VoiceDef& def = {});
  // Fire and forget: plays once to its end.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, std::string_view group, float volume = 1.0f);
  // Stopping fades the voice out over a few milliseconds so it does not click.
  void Stop(VoiceHandle voice);
  void StopAll();
  // A pitch change on a playing voice glides over a few tens of milliseconds.
  void SetPitch(VoiceHandle voice, float pitch);
  void SetVolume(VoiceHandle voice, float volume);
  void SetLoop(VoiceHandle voice, bool loop);
  bool IsPlaying(VoiceHandle voice);
  float GetTime(VoiceHandle voice);  // seconds into the clip; 0 when not playing
  int PlayingCount();
  // Once per frame: takes in the voices that ended on the audio side and resends
  // changes that found the command queue full.
  void Update();

  // --- Consumer side: exactly one backend (or a test) at a time ---
  // Applies queued commands, then mixes `frames` frames of interleaved stereo through the
  // master limiter, so the wave stays under -1 dBTP between the samples as well as on them.
  // Voices at a pitch other than one are read band-limited (SincResampler). Never allocates.
  void Render(float* interleavedStereo, int frames);
  // Applies queued commands and moves every voice on by `frames` frames without
  // mixing, so one-shots end on time with no sound device.
  void Skip(int64_t frames);
  // A backend claims the consumer side while it lives; a second claim fails.
  bool AttachConsumer();
  void DetachConsumer();
  // The gain the master limiter put on the last frame mixed (1 with the limiter off): consumer side.
  float LimiterGain() const { return limiterOn_ ? limiter_.gain() : 1.0f; }

 private:
  enum class CommandType : uint8_t { Play, Stop, Params };
  struct Command {
    CommandType type = CommandType::Play;
    uint8_t slot = 0;
    uint8_t group = 0;
    bool loop = false;
    uint32_t generation = 0;
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    double startFrame = 0.0;
  };
  struct Ended {
    uint8_t slot = 0;
    uint32_t generation = 0;
  };

  // What the main thread knows of a slot. `clip` keeps the clip alive until the
  // audio side confirms the voice has ended, so it never reads freed samples.
  struct SlotState {
    std::shared_ptr<const AudioClip> clip;
    uint32_t generation = 0;
    bool playing = false;
    bool stopPending = false;    // a Stop that found the queue full
    bool paramsPending = false;  // a parameter change that found the queue full
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  // The audio side's voice. Only the consumer touches these.
  struct Voice {
    const AudioClip* clip = nullptr;  // null: idle
    uint32_t generation = 0;
    int group = 0;
    double position = 0.0;  // frames into the clip
    float pitch = 1.0f;
    float pitchTarget = 1.0f;
    float volume = 1.0f;
    float gain = 0.0f;         // applied gain, ramped toward volume x stack x group gain
    float rampTarget = -1.0f;  // the gain the ramp is heading for, and its step a frame to get there
    float rampStep = 0.0f;
    float stack = 1.0f;  // below one for copies started together, which would otherwise add in phase
    bool fresh = false;  // started since the last mix: it has not made a sound yet
    bool stacked = false;
    bool loop = false;
    bool stopping = false;
    bool reportPending = false;  // ended, but the reply queue was full
  };

  struct Group {
    std::string name;
    int parent = -1;
    float decibels = 0.0f;
  };
  struct Parameter {
    std::string name;
    int group = 0;
  };

  SlotState* Resolve(VoiceHandle voice);
  void DrainEnded();
  bool Send(const Command& command);
  bool SendParams(uint32_t slot);
  void PublishGains();
  void ApplyCommands();
  void StackFreshCopies();
  void Finish(int slot);
  void ReportPending();
  // Shared by Render and Skip: the voice mixes into `out` when it is not null.
  void AdvanceVoice(int slot, float* out, int64_t frames);

  // Main thread.
  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
  std::array<SlotState, kMaxVoices> slots_{};
  float masterVolume_ = 1.0f;
  bool queueFullLogged_ = false;
  uint32_t nextGeneration_ = 1;
  bool resendPending_ = false;  // a slot may have a stop or a change to send again

  // Shared between the threads. The callback must never wait on a lock hidden in an atomic.
  static_assert(std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free);
  SpscQueue<Command, 1024> commands_;
  SpscQueue<Ended, 128> ended_;
  std::array<std::atomic<float>, kMaxGroups> groupGains_{};
  std::array<std::atomic<double>, kMaxVoices> positions_{};
  std::atomic<bool> consumerAttached_{false};

  // Consumer side.
  std::array<Voice, kMaxVoices> voices_{};
  uint64_t sounding_ = 0;        // a bit for each voice with a clip, by slot
  bool freshAny_ = false;        // a voice may have started since the last mix
  bool reportsPending_ = false;  // a voice's end may still wait for room in the reply queue
  Limiter limiter_;
  bool limiterOn_ = true;
};

}  // namespace engine
