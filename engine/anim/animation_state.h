#pragma once
// Plays animations on numbered tracks of a skeleton: queues, time scales, events
// and completion. Higher tracks override lower ones on the channels they key.

#include "engine/anim/animation.h"
#include "engine/anim/skeleton_data.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState;
class Skeleton;

// A handle to one playing or queued animation. The state owns the entry; a handle
// never dangles: once the entry is replaced or cleared it reads as invalid, getters
// return defaults and setters do nothing. A handle must not outlive its state.
class TrackEntry {
 public:
  TrackEntry() = default;

  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  bool operator==(const TrackEntry& o) const { return state_ == o.state_ && id_ == o.id_; }

  int TrackIndex() const;
  // Null for an empty entry.
  const Animation* GetAnimation() const;
  // "" for an empty entry or an invalid handle.
  std::string_view AnimationName() const;
  bool Loop() const;
  void SetLoop(bool loop);

  // Seconds since the entry started, already scaled; negative while a delay runs.
  float TrackTime() const;
  void SetTrackTime(float seconds);
  float TimeScale() const;
  void SetTimeScale(float scale);
  // The seconds of the previous entry's play after which this queued entry starts.
  float Delay() const;

  // True once a non-looping entry reached its end, or a looping one finished a pass.
  bool IsComplete() const;

  using CompleteListener = std::function<void(TrackEntry)>;
  using EventListener = std::function<void(TrackEntry, const EventData&)>;
  // Called each time this entry completes (every pass for a loop). Replaces any earlier one.
  void SetCompleteListener(CompleteListener listener);
  // Called for every event this entry fires. Replaces any earlier one.
  void SetEventListener(EventListener listener);

 private:
  friend class AnimationState;
  TrackEntry(AnimationState* state, uint64_t id) : state_(state), id_(id) {}
  AnimationState* state_ = nullptr;
  uint64_t id_ = 0;  // pool index in the low 32 bits, generation in the high 32
};

class AnimationState {
 public:
  explicit AnimationState(const SkeletonData& data);
  // Makes room for `entries` playing or queued animations and their notices up front, so that
  // playing them later reaches no heap (a rig woken in the middle of play).
  void Reserve(int entries);
  // Whether the pose can no longer change with time: every track plays nothing, or holds a
  // finished one-shot at its end with nothing queued after it.
  bool IsSettled() const;
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& Data() const { return *data_; }

  // Replaces whatever the track plays or has queued. Unknown name: warning, null handle,
  // the track left as it was.
  TrackEntry SetAnimation(int track, std::string_view name, bool loop);
  // Queues after the last entry of the track. delay > 0: starts that many seconds into the
  // previous entry; delay <= 0: starts when the previous entry completes (its current pass,
  // for a loop). On an empty track it starts after `delay` seconds (at once when <= 0).
  TrackEntry AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Plays nothing on the track (its bones fall back to lower tracks or the rest pose).
  TrackEntry SetEmptyAnimation(int track);
  void ClearTrack(int track);
  void ClearTracks();

  // The entry the track plays now (invalid when none).
  TrackEntry GetCurrent(int track);
  // "" when the track plays nothing.
  std::string_view CurrentAnimationName(int track) const;
  // The animations queued after the current one on a track, in the order they follow.
  std::vector<std::string_view> QueuedAnimationNames(int track) const;
  int TrackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by dt seconds times the global time scale, starts queued
  // entries, and calls listeners for the events and completions passed over.
  void Update(float dt);
  // Poses the skeleton: rest pose first, then each track from the lowest up.
  void Apply(Skeleton& skeleton) const;
  // Update(0), Apply and world transforms: the pose of the present track times, now.
  void ApplyAtOnce(Skeleton& skeleton);

  float timeScale = 1;

  using ListenerId = int;
  // Listener for one event name, or for every event when the name is empty.
  ListenerId AddEventListener(std::string_view eventName, TrackEntry::EventListener listener);
  ListenerId AddCompleteListener(TrackEntry::CompleteListener listener);
  void RemoveListener(ListenerId id);
  // Some listener (of the state or of an entry) was ever set, so an Update may call one:
  // asked every frame, so it is a flag, not a search.
  bool HasListeners() const { return everListened_; }

 private:
  friend class TrackEntry;

  struct Entry {
    uint32_t generation = 0;
    bool alive = false;
    int track = -1;
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;
    float trackTime = 0;
    float timeScale = 1;
    int next = -1;                  // pool index of the entry queued after this one
    bool completeNotified = false;  // a non-looping entry tells of its end once
    TrackEntry::CompleteListener onComplete;
    TrackEntry::EventListener onEvent;
  };
  struct Track {
    int current = -1;
  };
  struct Listener {
    ListenerId id = 0;
    bool forComplete = false;
    std::string eventName;  // empty: every event
    TrackEntry::EventListener onEvent;
    TrackEntry::CompleteListener onComplete;
  };
  // Something to tell listeners about once the update has finished moving entries.
  struct Notice {
    uint64_t entry = 0;
    int event = -1;  // -1: completion
  };

  Entry* Lookup(uint64_t id);
  const Entry* Lookup(uint64_t id) const;
  uint64_t IdOf(int index) const;
  int NewEntry(int track, const Animation* animation, bool loop);
  void FreeChain(int index);
  Track* GetTrack(int track, bool create);
  const Animation* FindOrWarn(std::string_view name, int track) const;
  // Moves one entry forward by `seconds` of its own time, queueing its notices; returns
  // the overshoot in state seconds when the next entry took over, or a negative value.
  float Advance(int index, float seconds);
  void QueueNotices(int index, float from, float to);
  void Dispatch();
  void CallEntryListener(const Notice& notice);
  void CallStateListeners(const Notice& notice, size_t count);

  const SkeletonData* data_;
  std::vector<Entry> pool_;
  std::vector<int> free_;
  std::vector<Track> tracks_;
  std::vector<Listener> listeners_;
  std::vector<Notice> notices_;
  // Entries that finished during an update: kept readable until their notices went out.
  std::vector<int> retired_;
  bool dispatching_ = false;
  bool everListened_ = false;
  ListenerId nextListenerId_ = 1;
};

}  // namespace engine
