#pragma once
// The logo splash: shows the game's name for 2 s, then goes on to the scene at build position 1.

#include "engine/core/object.h"
#include "engine/core/sequence.h"

class Logos : public engine::Component {
 protected:
  void Start() override;

 private:
  engine::Sequence GotoSence();
};
