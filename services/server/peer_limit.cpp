/*
 * Counts each peer's places under one mutex; a TryEnter that returned true needs exactly one
 * Leave.
 */
#include "services/server/peer_limit.h"

namespace services {

bool PeerLimit::TryEnter(const std::string& peer) {
  std::lock_guard lock(mutex_);
  size_t& held = held_[peer];
  if (held >= perPeer_) return false;
  ++held;
  return true;
}

void PeerLimit::Leave(const std::string& peer) {
  std::lock_guard lock(mutex_);
  const auto it = held_.find(peer);
  // A peer with no entry is ignored, so the unsigned count never goes below zero.
  if (it == held_.end()) return;
  if (--it->second == 0) held_.erase(it);  // the map keeps only peers that hold something
}

size_t PeerLimit::Held(const std::string& peer) const {
  std::lock_guard lock(mutex_);
  const auto it = held_.find(peer);
  return it == held_.end() ? 0 : it->second;
}

}  // namespace services
