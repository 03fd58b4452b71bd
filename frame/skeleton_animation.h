#pragma once
// Minimal stand-in for the skeletal animation component, to be filled in when the
// animation layer's scene component lands: per track the animation playing and the queue
// that follows it. No time passes on it; only the requests are kept.

#include "engine/core/object.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>

class SkeletonAnimation : public engine::Component {
 public:
  struct Entry {
    std::string name;
    bool loop = false;
  };

  float timeScale = 1;
  std::string skin;

  // Replaces what track `track` plays and drops its queue.
  void SetAnimation(int track, std::string_view name, bool loop) {
    Track& t = tracks_[track];
    t.current = {std::string(name), loop};
    t.queue.clear();
  }
  // Queues an animation to follow the current one on the track.
  void AddAnimation(int track, std::string_view name, bool loop) {
    tracks_[track].queue.push_back({std::string(name), loop});
  }
  // Back to the set-up pose with nothing playing.
  void ResetSkeleton() {
    tracks_.clear();
    ++resets_;
  }
  Entry Current(int track = 0) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? Entry{} : it->second.current;
  }
  std::deque<Entry> Queued(int track = 0) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? std::deque<Entry>{} : it->second.queue;
  }
  int resets() const { return resets_; }

 private:
  struct Track {
    Entry current;
    std::deque<Entry> queue;
  };
  std::map<int, Track> tracks_;
  int resets_ = 0;
};
