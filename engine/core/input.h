#pragma once
// Input state for one frame, fed by a backend (SDL window, the automation driver,
// a replay, a test). Events queued between frames are applied at the frame start,
// so a press that arrives is seen in the very frame it is read.

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key : uint8_t { Space, B, C, Escape, Left, Right, Return, Backspace, Tab, Shift, Count };

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct InputEvent {
  // Erase: the platform's text element lost `count` characters at the end of what it showed (its
  // edits arrive as an erase, then the text that follows).
  enum class Kind : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text, Wheel, Erase };
  Kind kind = Kind::PointerMove;
  Vector2 position;  // screen pixels, origin bottom-left, for pointer events
  Key key = Key::Space;
  std::string text;  // UTF-8, for Text
  float wheel = 0;   // notches, for Wheel: positive away from the player (up)
  size_t count = 0;  // characters (code points), for Erase
};

class InputState {
 public:
  // Queue from the backend; applied by BeginFrame.
  void QueuePointerDown(Vector2 screen);
  void QueuePointerUp(Vector2 screen);
  void QueuePointerMove(Vector2 screen);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  void QueueText(std::string_view utf8);
  void QueueWheel(float notches);
  void QueueErase(size_t characters);
  void Queue(InputEvent event) { queue_.push_back(std::move(event)); }

  // Moves queued events into this frame's state.
  void BeginFrame();

  bool pointerDown() const { return pointerDown_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }
  Vector2 pointerPosition() const { return pointerPosition_; }
  bool keyDown(Key k) const { return keysDown_[Index(k)]; }
  bool keyHeld(Key k) const { return keysHeld_[Index(k)]; }
  bool keyUp(Key k) const { return keysUp_[Index(k)]; }
  // A press one handler has answered: what runs after it this frame no longer sees it go down
  // (the back key closes the topmost panel only, not the screen under it as well).
  void TakeKeyDown(Key k) { keysDown_[Index(k)] = false; }
  // Wheel notches turned this frame, positive away from the player.
  float wheel() const { return wheel_; }
  // UTF-8 text typed this frame (for the focused input field).
  const std::string& textThisFrame() const { return text_; }
  // Characters to take off the end of the focused field before textThisFrame is added: what a
  // text element erased beyond the text it gained this frame.
  size_t erasedThisFrame() const { return erased_; }
  bool anyQueued() const { return !queue_.empty(); }
  // The events BeginFrame applied this frame, in order (what a replay records).
  const std::vector<InputEvent>& appliedThisFrame() const { return applied_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  std::vector<InputEvent> queue_, applied_;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vector2 pointerPosition_;
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{}, keysHeld_{}, keysUp_{};
  std::string text_;
  size_t erased_ = 0;
  float wheel_ = 0;
};

// The game's view of input, like a frame-based input manager: the primary pointer is
// mouse button 0 (or the first touch).
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  // Wheel notches this frame (positive: turned away from the player); 0 without a wheel.
  static float mouseScrollDelta();
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
};

// The game's screen (or window drawable) size in pixels.
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
