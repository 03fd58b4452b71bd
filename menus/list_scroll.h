#pragma once
// The motion both hand-scrolled lists share (the level list and the skins list): the finger
// sets the speed, the list coasts under a constant friction and stops dead at either end, and
// the wheel steps it. Units are canvas units; y up, so a larger position shows later entries.

#include "engine/core/math.h"
#include "engine/core/object.h"

struct ListScroll {
  static constexpr float kFriction = 1000;  // canvas units per second squared of a coasting list
  static constexpr float kWheelStep = 240;  // canvas units per wheel notch: about one row

  float minScroll = 0, maxScroll = 0;
  engine::Vector2 currentSkinsPosition;  // only y moves
  float currentSkinsSpeed = 0;           // canvas units per second
  bool isPointerDown = false;
  // The present gesture has moved upwards: its release is a drag, not a tap.
  bool isPointerMoved = false;
  engine::Vector3 previousPointerPosition;

  // Where the pointer is on the canvas that `panel` is drawn on.
  static engine::Vector3 PointerOnCanvas(const engine::GameObject& panel);

  void Press(engine::Vector3 pointer);
  void Release() { isPointerDown = false; }
  // One frame of dt seconds with the pointer at `pointer`. With no game time (the time scale
  // at 0) there is no speed to measure and nothing moves, so the frame is skipped whole.
  void Step(float dt, engine::Vector3 pointer);
  // `notches` away from the player (positive) show earlier entries.
  void Wheel(float notches);
  // At `y` (clamped), standing still.
  void Rest(float y);
};
