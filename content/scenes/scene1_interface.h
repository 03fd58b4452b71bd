#pragma once
// Builds the level scene's own interface panels under its canvas: the level HUD, the
// level end screen and the all-levels-passed screen.

#include "engine/core/object.h"

class FinalScreen;
class GamePassed;
class Hud;
class PhotoLab;

namespace scene1 {

struct LevelScreens {
  Hud* hud = nullptr;
  engine::GameObject* pauseButton = nullptr;  // taps near it are not pecks
  FinalScreen* finalScreen = nullptr;
  GamePassed* gamePassed = nullptr;
};
// "Hud", "FinalScreen" and "GamePassed", each hidden until the level run shows it.
LevelScreens BuildLevelScreens(engine::Transform& canvas);

// The photo panel, "PhotoLab": a hidden canvas on the photo layer with its own camera
// and picture, which the end screens' share buttons fill and photograph.
PhotoLab* BuildPhotoLab();

}  // namespace scene1
