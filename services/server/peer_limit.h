#pragma once
// How many connections each peer address holds at once, with a cap: one client (or one machine)
// that opens connections without end takes only its own share, never every worker.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace services {

class PeerLimit {
 public:
  explicit PeerLimit(size_t perPeer) : perPeer_(perPeer) {}

  // Takes a place for the peer; false (and nothing taken) when it already holds perPeer.
  bool TryEnter(const std::string& peer);
  void Leave(const std::string& peer);
  size_t Held(const std::string& peer) const;

 private:
  const size_t perPeer_;
  mutable std::mutex mutex_;
  std::map<std::string, size_t> held_;
};

}  // namespace services
