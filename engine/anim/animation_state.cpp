/*
 * Runs queued animations on tracks in two phases: Update moves track times and switches entries
 * while only recording notices, then Dispatch calls the listeners once the entries have stopped
 * moving. Entries live in one pool and refer to each other by index, since the pool can move in
 * memory when it grows, and handles carry an id that Lookup checks on each use. Finished entries
 * wait in the retired list so that handles given to listeners still resolve, and return to the
 * free list after the last notice. Apply turns the resulting track times into a pose without
 * advancing them.
 */
#include "engine/anim/animation_state.h"

#include "engine/anim/skeleton.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Tracks are small numbers chosen by the game (0 and 1 in practice); the cap keeps
// a wrong number from growing the track list without end.
constexpr int kMaxTracks = 32;
// A dt far larger than an animation would otherwise walk millions of passes.
constexpr int kMaxPassesPerUpdate = 1000;
// Entries taking over from one another within one update (zero-length entries in a row).
constexpr int kMaxHandoversPerUpdate = 64;

// An empty entry has a null animation and counts as zero seconds long, so it is at its end from
// track time 0 on.
float EntryDuration(const Animation* animation) { return animation ? animation->duration : 0.0f; }

}  // namespace

// ---- TrackEntry --------------------------------------------------------------

bool TrackEntry::IsValid() const { return state_ != nullptr && state_->Lookup(id_) != nullptr; }

int TrackEntry::TrackIndex() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e ? e->track : -1;
}

const Animation* TrackEntry::GetAnimation() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e ? e->animation : nullptr;
}

std::string_view TrackEntry::AnimationName() const {
  const Animation* animation = GetAnimation();
  return animation ? std::string_view(animation->name) : std::string_view();
}

bool TrackEntry::Loop() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e && e->loop;
}

void TrackEntry::SetLoop(bool loop) {
  if (auto* e = state_ ? state_->Lookup(id_) : nullptr) e->loop = loop;
}

float TrackEntry::TrackTime() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e ? e->trackTime : 0.0f;
}

// Jumping queues no notices: the next Update starts from the new time, so events in the skipped
// stretch do not fire. A NaN or infinity is refused because it would stay in the track time
// through later additions.
void TrackEntry::SetTrackTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  if (auto* e = state_ ? state_->Lookup(id_) : nullptr) {
    e->trackTime = seconds;
    // Moving back before the end lets a non-looping entry tell of its end again.
    if (seconds < EntryDuration(e->animation)) e->completeNotified = false;
  }
}

float TrackEntry::TimeScale() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e ? e->timeScale : 1.0f;
}

void TrackEntry::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) return;
  if (auto* e = state_ ? state_->Lookup(id_) : nullptr) e->timeScale = scale;
}

float TrackEntry::Delay() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e ? e->delay : 0.0f;
}

// Track time is neither wrapped nor clamped, so a 2-second loop still answers true at 2.5, inside
// its second pass.
bool TrackEntry::IsComplete() const {
  const auto* e = state_ ? state_->Lookup(id_) : nullptr;
  return e && e->trackTime >= EntryDuration(e->animation);
}

void TrackEntry::SetCompleteListener(CompleteListener listener) {
  if (auto* e = state_ ? state_->Lookup(id_) : nullptr) {
    e->onComplete = std::move(listener);
    // Set even for an empty function and not cleared again, so HasListeners may answer true when
    // nothing is left to call.
    state_->everListened_ = true;
  }
}

void TrackEntry::SetEventListener(EventListener listener) {
  if (auto* e = state_ ? state_->Lookup(id_) : nullptr) {
    e->onEvent = std::move(listener);
    state_->everListened_ = true;
  }
}

// ---- AnimationState: entries -------------------------------------------------

AnimationState::AnimationState(const SkeletonData& data) : data_(&data) {}

void AnimationState::Reserve(int entries) {
  // Raising the count to 1 also keeps a negative number from turning into a huge size_t.
  const auto n = static_cast<size_t>(std::max(entries, 1));
  pool_.reserve(n);
  free_.reserve(n);
  retired_.reserve(n);
  tracks_.reserve(1);
  notices_.reserve(4 * n);
}

bool AnimationState::IsSettled() const {
  for (const Track& track : tracks_) {
    if (track.current < 0) continue;
    const Entry& e = pool_[track.current];
    if (e.next >= 0) return false;
    if (e.animation == nullptr) continue;
    if (e.trackTime < 0) return false;  // a delayed start is still to come
    const float duration = e.animation->duration;
    // A zero-length animation is applied at time 0 whatever the track time, even when it loops, so
    // it cannot change the pose.
    if (duration <= 0) continue;
    if (e.loop || e.trackTime < duration) return false;
  }
  return true;
}

// The id 0x0000000200000003 means slot 3, generation 2. The slot alone is not enough because slots
// are reused: once another entry takes slot 3 its generation is 3, and the old id finds nothing.
// The pointer holds only until the pool grows.
AnimationState::Entry* AnimationState::Lookup(uint64_t id) {
  const uint32_t index = static_cast<uint32_t>(id & 0xffffffffu);
  const uint32_t generation = static_cast<uint32_t>(id >> 32);
  if (index >= pool_.size()) return nullptr;
  Entry& e = pool_[index];
  return e.alive && e.generation == generation ? &e : nullptr;
}

const AnimationState::Entry* AnimationState::Lookup(uint64_t id) const {
  return const_cast<AnimationState*>(this)->Lookup(id);
}

uint64_t AnimationState::IdOf(int index) const {
  return (static_cast<uint64_t>(pool_[index].generation) << 32) | static_cast<uint32_t>(index);
}

// Takes the most recently freed slot before growing the pool. Growth can move the entries, so
// callers must not keep an Entry pointer or reference across this call; the index stays good.
int AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
  int index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<int>(pool_.size());
    pool_.emplace_back();
    // The free and retired lists never hold more than the pool: grown with it, they never
    // reach the heap on their own.
    free_.reserve(pool_.capacity());
    retired_.reserve(pool_.capacity());
  }
  Entry& e = pool_[index];
  const uint32_t generation = e.generation + 1;  // a stale handle to this slot now reads invalid
  // FreeChain leaves fields such as trackTime and completeNotified as they were, so the whole slot
  // is reset here. The generation is carried over by hand, or it would restart and old ids could
  // match again.
  e = Entry{};
  e.generation = generation;
  e.alive = true;
  e.track = track;
  e.animation = animation;
  e.loop = loop;
  return index;
}

// Frees an entry and everything queued behind it; -1 is an empty chain. Dropping the functions
// here releases what they captured now, not when the slot is next used.
void AnimationState::FreeChain(int index) {
  while (index >= 0) {
    Entry& e = pool_[index];
    const int next = e.next;
    e.alive = false;
    e.next = -1;
    e.onComplete = nullptr;
    e.onEvent = nullptr;
    free_.push_back(index);
    index = next;
  }
}

// Growing fills the gap with idle tracks: asking for track 3 on an empty list makes four, each
// with current -1. With create set, null can only mean a number out of range.
AnimationState::Track* AnimationState::GetTrack(int track, bool create) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  if (track >= static_cast<int>(tracks_.size())) {
    if (!create) return nullptr;
    tracks_.resize(track + 1);
  }
  return &tracks_[track];
}

// Callers run this before touching the track, which is what leaves it unchanged on failure. A
// non-null result also proves the track number is in range, so they use the result of GetTrack
// without a null test.
const Animation* AnimationState::FindOrWarn(std::string_view name, int track) const {
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning("skeleton \"" + data_->Name() + "\": track " + std::to_string(track) + " is outside 0.." +
                 std::to_string(kMaxTracks - 1) + "; animation \"" + std::string(name) + "\" not played");
    return nullptr;
  }
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr) {
    Log::Warning("skeleton \"" + data_->Name() + "\": no animation named \"" + std::string(name) +
                 "\" (track " + std::to_string(track) + " left as it was)");
  }
  return animation;
}

TrackEntry AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = FindOrWarn(name, track);
  if (animation == nullptr) return {};
  Track* t = GetTrack(track, true);
  // Handles to the old entry and its queue turn invalid here. The new entry may take one of the
  // slots just freed, told apart by its higher generation.
  FreeChain(t->current);
  t->current = NewEntry(track, animation, loop);
  return TrackEntry(this, IdOf(t->current));
}

TrackEntry AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* animation = FindOrWarn(name, track);
  if (animation == nullptr) return {};
  if (!std::isfinite(delay)) delay = 0;
  const int index = NewEntry(track, animation, loop);
  pool_[index].delay = delay;
  Track* t = GetTrack(track, true);
  if (t->current < 0) {
    t->current = index;
    // With no previous entry to measure against, the delay becomes negative track time: a delay of
    // 1.5 starts at -1.5, and the entry gives no pose and no notices until it reaches 0.
    pool_[index].trackTime = delay > 0 ? -delay : 0;
  } else {
    int last = t->current;
    while (pool_[last].next >= 0) last = pool_[last].next;
    // The delay stays on the queued entry; Advance reads it while the predecessor plays, so it
    // counts in the predecessor's scaled time.
    pool_[last].next = index;
  }
  return TrackEntry(this, IdOf(index));
}

TrackEntry AnimationState::SetEmptyAnimation(int track) {
  Track* t = GetTrack(track, true);
  if (t == nullptr) {
    Log::Warning("skeleton \"" + data_->Name() + "\": track " + std::to_string(track) + " is out of range");
    return {};
  }
  FreeChain(t->current);
  // Unlike a cleared track, this one holds a real entry: its handle is valid and more animations
  // can be queued behind it.
  t->current = NewEntry(track, nullptr, false);
  return TrackEntry(this, IdOf(t->current));
}

void AnimationState::ClearTrack(int track) {
  if (Track* t = GetTrack(track, false)) {
    FreeChain(t->current);
    t->current = -1;
  }
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry AnimationState::GetCurrent(int track) {
  const Track* t = GetTrack(track, false);
  if (t == nullptr || t->current < 0) return {};
  return TrackEntry(this, IdOf(t->current));
}

std::string_view AnimationState::CurrentAnimationName(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
  const int index = tracks_[track].current;
  if (index < 0 || pool_[index].animation == nullptr) return {};
  return pool_[index].animation->name;
}

std::vector<std::string_view> AnimationState::QueuedAnimationNames(int track) const {
  std::vector<std::string_view> names;
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return names;
  int index = tracks_[track].current;
  if (index < 0) return names;
  for (index = pool_[index].next; index >= 0; index = pool_[index].next) {
    // Empty entries are left out, so the list can be shorter than the queue.
    if (pool_[index].animation) names.push_back(pool_[index].animation->name);
  }
  return names;
}

// ---- AnimationState: time ----------------------------------------------------

void AnimationState::Update(float dt) {
  // A bad step becomes 0 instead of an early return, so an entry already due still takes over and
  // its notices go out.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  const float scaled = dt * timeScale;
  for (Track& track : tracks_) {
    float remaining = scaled;
    // No listener runs inside this loop, so the track list cannot grow under the reference. Time
    // left over when the handover cap is reached is dropped.
    for (int handovers = 0; track.current >= 0 && handovers < kMaxHandoversPerUpdate; ++handovers) {
      const int index = track.current;
      const float overshoot = Advance(index, remaining);
      if (overshoot < 0) break;
      // The queued entry takes over from where the previous one ended.
      const int next = pool_[index].next;
      // Without this unlinking, freeing the retired entry in Dispatch would free its successor
      // too, which is now the current one.
      pool_[index].next = -1;
      retired_.push_back(index);
      track.current = next;
      // Any delay was already spent on the predecessor's time, so the entry starts at 0 and not at
      // a negative time.
      pool_[next].trackTime = 0;
      remaining = overshoot;
    }
  }
  Dispatch();
}

// Say a 2-second loop at 3.5 with time scale 2 gets 1 second and has an undelayed entry behind it.
// The target is 5.5 but the pass ends at 4, so the loop stops there and returns (5.5 - 4) / 2 =
// 0.75 seconds, which the next entry then scales by its own time scale.
float AnimationState::Advance(int index, float seconds) {
  Entry& e = pool_[index];
  const float from = e.trackTime;
  const float to = from + seconds * e.timeScale;
  // An entry that is paused or runs backwards does not hand over; the division below also relies
  // on a scale above 0.
  if (e.next >= 0 && e.timeScale > 0) {
    const Entry& next = pool_[e.next];
    const float duration = EntryDuration(e.animation);
    float start = duration;
    if (next.delay > 0) {
      start = next.delay;
    } else if (e.loop && duration > 0) {
      // Standing exactly on a boundary means one more whole pass: from 4 with a duration of 2 the
      // result is (2 + 1) * 2 = 6.
      start = (std::floor(std::max(from, 0.0f) / duration) + 1) * duration;  // end of the present pass
    }
    // A one-shot's time runs on past its end. If something is queued when a 1-second one-shot
    // stands at 5, start would be 1 and pull time backwards; with this it is 5 and the whole step
    // goes to the next entry.
    start = std::max(start, from);
    if (to >= start) {
      QueueNotices(index, from, start);
      e.trackTime = start;
      return (to - start) / e.timeScale;
    }
  }
  QueueNotices(index, from, to);
  e.trackTime = to;
  return -1;
}

void AnimationState::QueueNotices(int index, float from, float to) {
  Entry& e = pool_[index];
  const Animation* animation = e.animation;
  if (animation == nullptr || to < 0) return;
  const uint64_t id = IdOf(index);
  const float duration = animation->duration;
  // A step that crosses out of the delay counts from 0, so an event keyed at 0 is caught.
  from = std::max(from, 0.0f);

  if (!e.loop || duration <= 0) {
    // Events in [from, to); one at the very end goes with the end itself.
    const bool reachesEnd = !e.completeNotified && to >= duration;
    for (const EventKey& key : animation->events) {
      const bool inside = key.time >= from && key.time < std::min(to, duration);
      // With duration 1, keys at 0.5 and 1, and a step from 0.4 to 1.2, the first key is inside
      // and the second comes in here, both ahead of the completion. A step that begins past the
      // end, as when looping is switched off late, sends the completion without the end events.
      const bool atEnd = reachesEnd && key.time >= duration && from <= duration;
      if (inside || atEnd) notices_.push_back({id, key.event});
    }
    if (reachesEnd) {
      e.completeNotified = true;
      notices_.push_back({id, -1});
    }
    return;
  }

  // Looping: each pass k covers [k * duration, (k + 1) * duration); events fire once per
  // pass over their time, and the end of each pass counts as a completion.
  const double d = duration;
  double pass = std::floor(from / d);
  for (int n = 0; n < kMaxPassesPerUpdate && pass * d < to; ++n, pass += 1) {
    for (const EventKey& key : animation->events) {
      const double at = pass * d + key.time;
      if (at >= from && at < to) notices_.push_back({id, key.event});
    }
    const double end = (pass + 1) * d;
    // With duration 1 and a step from 0.9 to 2, passes 0 and 1 report their ends at 1 and 2. An
    // end exactly on the step's limit counts now and not again in the next step, while an event at
    // the start of pass 2 waits for that next step.
    if (end > from && end <= to) notices_.push_back({id, -1});
  }
}

void AnimationState::Dispatch() {
  // A listener may play animations or even update the state again; the outermost
  // dispatch sends whatever notices those calls add.
  if (dispatching_) return;
  dispatching_ = true;
  // A nested Update can append notices and move the vector, so the size is read again each turn
  // and the notice is copied.
  for (size_t i = 0; i < notices_.size(); ++i) {
    const Notice notice = notices_[i];
    // Listeners added while this notice goes out first hear the next one.
    const size_t listening = listeners_.size();
    CallEntryListener(notice);
    CallStateListeners(notice, listening);
  }
  notices_.clear();
  dispatching_ = false;
  // RemoveListener only blanks listeners during dispatch; they can be erased now that no walk by
  // index is under way.
  std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
  for (int index : retired_) {
    if (pool_[index].alive) FreeChain(index);
  }
  retired_.clear();
}

// Listeners are moved out while they run, so that a listener which plays animations,
// clears tracks or adds listeners never destroys the function that is executing.
void AnimationState::CallEntryListener(const Notice& notice) {
  Entry* e = Lookup(notice.entry);
  if (e == nullptr) return;
  const TrackEntry handle(this, notice.entry);
  if (notice.event < 0) {
    if (!e->onComplete) return;
    auto fn = std::move(e->onComplete);
    e->onComplete = nullptr;
    fn(handle);
    // The call may have freed the entry or moved the pool, hence the second lookup. The function
    // goes back only if the entry still lives and the listener has not set a new one in its place.
    if (Entry* again = Lookup(notice.entry); again && !again->onComplete) again->onComplete = std::move(fn);
  } else {
    if (!e->onEvent) return;
    auto fn = std::move(e->onEvent);
    e->onEvent = nullptr;
    fn(handle, data_->Events()[notice.event]);
    if (Entry* again = Lookup(notice.entry); again && !again->onEvent) again->onEvent = std::move(fn);
  }
}

// An earlier listener may have replaced the entry meanwhile; these listeners are still called,
// with a handle that then reads invalid.
void AnimationState::CallStateListeners(const Notice& notice, size_t count) {
  const TrackEntry handle(this, notice.entry);
  const EventData* event = notice.event >= 0 ? &data_->Events()[notice.event] : nullptr;
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    Listener& l = listeners_[i];
    const ListenerId id = l.id;
    if (event == nullptr && l.forComplete && l.onComplete) {
      auto fn = std::move(l.onComplete);
      l.onComplete = nullptr;
      fn(handle);
      // Found again by id because a listener added during the call can move the list. One removed
      // during the call now has id 0, so nothing matches and its function ends with this scope.
      for (Listener& again : listeners_) {
        if (again.id == id && !again.onComplete) again.onComplete = std::move(fn);
      }
    } else if (event != nullptr && !l.forComplete && l.onEvent &&
               (l.eventName.empty() || l.eventName == event->name)) {
      auto fn = std::move(l.onEvent);
      l.onEvent = nullptr;
      fn(handle, *event);
      for (Listener& again : listeners_) {
        if (again.id == id && !again.onEvent) again.onEvent = std::move(fn);
      }
    }
  }
}

AnimationState::ListenerId AnimationState::AddEventListener(std::string_view eventName,
                                                            TrackEntry::EventListener listener) {
  // An unknown name only warns: the listener is still stored and gets an ordinary id.
  if (!eventName.empty() && data_->FindEventIndex(eventName) < 0) {
    Log::Warning("skeleton \"" + data_->Name() + "\": no event named \"" + std::string(eventName) +
                 "\"; the listener will never be called");
  }
  Listener l;
  l.id = nextListenerId_++;
  l.eventName = std::string(eventName);
  l.onEvent = std::move(listener);
  listeners_.push_back(std::move(l));
  everListened_ = true;
  return listeners_.back().id;
}

AnimationState::ListenerId AnimationState::AddCompleteListener(TrackEntry::CompleteListener listener) {
  Listener l;
  l.id = nextListenerId_++;
  l.forComplete = true;
  l.onComplete = std::move(listener);
  listeners_.push_back(std::move(l));
  everListened_ = true;
  return listeners_.back().id;
}

void AnimationState::RemoveListener(ListenerId id) {
  // Real ids start at 1, and 0 marks a blanked listener.
  if (id <= 0) return;
  if (!dispatching_) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    return;
  }
  // While listeners run the list keeps its order; the removed one is swept afterwards.
  for (Listener& l : listeners_) {
    // A blank listener holds no function, so it is passed over at once, even for the notice now
    // going out.
    if (l.id == id) l = Listener{};
  }
}

// ---- AnimationState: pose ----------------------------------------------------

void AnimationState::Apply(Skeleton& skeleton) const {
  // Compared by address, so a second SkeletonData with equal contents does not match.
  if (&skeleton.Data() != data_) {
    Log::Error("AnimationState::Apply: skeleton \"" + skeleton.Data().Name() +
               "\" is not made from this state's data \"" + data_->Name() + "\"");
    return;
  }
  // Starting from rest makes the pose depend on the present track times alone, not on what the
  // previous frame left behind.
  skeleton.SetToSetupPose();
  for (const Track& track : tracks_) {
    if (track.current < 0) continue;
    const Entry& e = pool_[track.current];
    if (e.animation == nullptr || e.trackTime < 0) continue;
    const float duration = e.animation->duration;
    float time = 0;
    // At track time 5.5 with duration 2, a loop shows 1.5 and a one-shot holds at 2. A loop at
    // exactly 2 shows time 0.
    if (duration > 0) time = e.loop ? std::fmod(e.trackTime, duration) : std::min(e.trackTime, duration);
    e.animation->Apply(skeleton, time);
  }
}

void AnimationState::ApplyAtOnce(Skeleton& skeleton) {
  // A zero step can still start a due entry and call listeners. It comes first so that the pose
  // shows the entry that took over, and world transforms come last because they are computed from
  // the local pose.
  Update(0);
  Apply(skeleton);
  skeleton.UpdateWorldTransform();
}

}  // namespace engine
