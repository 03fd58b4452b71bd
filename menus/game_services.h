#pragma once
// What the game asks of a game-services client (sign-in, achievements, leaderboards, saved
// games). This build ships only the local stand-in: nobody is ever signed in, nothing is sent.

class GameServices {
 public:
  virtual ~GameServices() = default;
  // The client's local user is signed in.
  virtual bool IsSignedIn() const = 0;
};

// The client this build uses; a test may sign its user in to see the hooks take that path.
class LocalGameServices final : public GameServices {
 public:
  bool IsSignedIn() const override { return signedIn; }
  bool signedIn = false;
};
