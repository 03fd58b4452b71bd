#pragma once
// Everything the game loads from its content folder before a scene runs: the
// art, the skeletons, the animator motions and the sounds, installed where the engine's
// components look them up by name. It must outlive the engine, whose objects
// point into it.

#include "content/skeletons/skeleton_library.h"
#include "content/sounds/sound_bank.h"

#include <string>
#include <vector>

class GameResources {
 public:
  GameResources();
  ~GameResources();
  GameResources(const GameResources&) = delete;
  GameResources& operator=(const GameResources&) = delete;

  // What could not be loaded; the game refuses to start when this is not empty.
  const std::vector<std::string>& errors() const { return errors_; }
  content::SkeletonLibrary& skeletons() { return skeletons_; }
  content::SoundBank& sounds() { return sounds_; }

 private:
  content::SkeletonLibrary skeletons_;
  content::SoundBank sounds_;
  std::vector<std::string> errors_;
};
