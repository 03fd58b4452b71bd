/*
 * Turns pointer travel into a list position with speed, coasting and end stops. Press starts a
 * gesture, Step advances it once a frame, and Release leaves the last measured speed to coast.
 * Wheel and Rest set a position directly and drop the speed.
 */
#include "menus/list_scroll.h"

#include "engine/core/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

engine::Vector3 ListScroll::PointerOnCanvas(const engine::GameObject& panel) {
  const engine::Vector3 pixels = engine::Input::mousePosition();
  const engine::ui::Canvas* canvas = engine::ui::RootCanvasOf(panel);
  const float scale = canvas ? canvas->scaleFactor() : 1;
  return scale > 0 ? engine::Vector3(pixels.x / scale, pixels.y / scale, 0) : pixels;
}

void ListScroll::Press(engine::Vector3 pointer) {
  isPointerDown = true;
  isPointerMoved = false;
  previousPointerPosition = pointer;
}

void ListScroll::Step(float dt, engine::Vector3 pointer) {
  if (dt <= 0) return;
  if (isPointerDown) {
    const float dy = pointer.y - previousPointerPosition.y;
    // Dragging 10 units in 0.02 s gives a speed of 500, so y moves by those same 10 units;
    // friction then leaves 480, which matters only once the finger is up.
    currentSkinsSpeed = dy / dt;
    if (dy > 0) isPointerMoved = true;
    previousPointerPosition = pointer;
  }
  float& y = currentSkinsPosition.y;
  y += currentSkinsSpeed * dt;
  if (y > maxScroll) {
    y = maxScroll;
    currentSkinsSpeed = 0;
  } else if (y < minScroll) {
    y = minScroll;
    currentSkinsSpeed = 0;
  }
  const float friction = kFriction * dt;
  // A speed smaller than one frame's friction becomes 0, as subtracting would reverse the
  // direction.
  if (std::abs(currentSkinsSpeed) < friction) {
    currentSkinsSpeed = 0;
  } else {
    currentSkinsSpeed -= currentSkinsSpeed > 0 ? friction : -friction;
  }
}

void ListScroll::Wheel(float notches) { Rest(currentSkinsPosition.y - notches * kWheelStep); }

void ListScroll::Rest(float y) {
  currentSkinsPosition.y = std::clamp(y, minScroll, maxScroll);
  currentSkinsSpeed = 0;
}
