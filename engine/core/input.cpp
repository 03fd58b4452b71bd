/*
 * Collects input events in a queue and turns them into the state that one frame sees. The Queue
 * functions only append; nothing they add is visible until BeginFrame replays the queue in arrival
 * order, folding repeated events into flags, sums and one text. The static Input and Screen calls
 * read the result through the current Engine.
 */
#include "engine/core/input.h"

#include "engine/core/engine.h"

#include <utility>

namespace engine {
namespace {

// Must follow the order of the Key enumerators, because both lookups cast between index and key:
// "Escape" at index 3 is Key::Escape.
constexpr std::string_view kKeyNames[] = {"Space", "B",      "C",         "Escape", "Left",
                                          "Right", "Return", "Backspace", "Tab",    "Shift"};
// Checks the count only; two names in swapped places would still build.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Takes one whole code point off the end of the text (a continuation byte never stands alone).
void PopCodePoint(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Continuation bytes are 10xxxxxx, so the loop ends once it has removed a lead or ASCII byte.
    // With 61 C3 A9, A9 goes, then C3 ends it and 61 stays.
    if ((byte & 0xC0) != 0x80) return;
  }
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

// The key must be below Key::Count, which would index past the table.
std::string_view KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

void InputState::QueuePointerDown(Vector2 screen) { Queue({InputEvent::Kind::PointerDown, screen, {}, {}}); }
void InputState::QueuePointerUp(Vector2 screen) { Queue({InputEvent::Kind::PointerUp, screen, {}, {}}); }
void InputState::QueuePointerMove(Vector2 screen) { Queue({InputEvent::Kind::PointerMove, screen, {}, {}}); }
void InputState::QueueKeyDown(Key key) { Queue({InputEvent::Kind::KeyDown, {}, key, {}}); }
void InputState::QueueKeyUp(Key key) { Queue({InputEvent::Kind::KeyUp, {}, key, {}}); }
void InputState::QueueText(std::string_view utf8) {
  // Key::Space only fills the slot; BeginFrame reads no key for Text.
  Queue({InputEvent::Kind::Text, {}, Key::Space, std::string(utf8)});
}

void InputState::QueueWheel(float notches) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.wheel = notches;
  Queue(std::move(e));
}

void InputState::QueueErase(size_t characters) {
  InputEvent e;
  e.kind = InputEvent::Kind::Erase;
  e.count = characters;
  Queue(std::move(e));
}

void InputState::BeginFrame() {
  // Held flags and the pointer position are left alone, since they carry over between frames.
  pointerDown_ = pointerUp_ = false;
  wheel_ = 0;
  keysDown_.fill(false);
  keysUp_.fill(false);
  text_.clear();
  erased_ = 0;
  for (const auto& e : queue_) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        pointerPosition_ = e.position;
        pointerDown_ = true;
        pointerHeld_ = true;
        break;
      case InputEvent::Kind::PointerUp:
        pointerPosition_ = e.position;
        pointerUp_ = true;
        pointerHeld_ = false;
        break;
      case InputEvent::Kind::PointerMove:
        pointerPosition_ = e.position;
        break;
      case InputEvent::Kind::KeyDown:
        // A repeated KeyDown while the key is held is no new press. Down and up in one frame set
        // both flags and leave the key not held.
        if (!keysHeld_[Index(e.key)]) keysDown_[Index(e.key)] = true;
        keysHeld_[Index(e.key)] = true;
        break;
      case InputEvent::Kind::KeyUp:
        keysUp_[Index(e.key)] = true;
        keysHeld_[Index(e.key)] = false;
        break;
      case InputEvent::Kind::Text:
        text_ += e.text;
        break;
      case InputEvent::Kind::Wheel:
        wheel_ += e.wheel;
        break;
      case InputEvent::Kind::Erase:
        // Erasing first takes back text added earlier in the frame, then reaches into the field.
        for (size_t i = 0; i < e.count; ++i) {
          if (text_.empty()) {
            // With "ab" typed and a count of 5, two characters come off text_ and the other 3 are
            // added here.
            erased_ += e.count - i;
            break;
          }
          PopCodePoint(text_);
        }
        break;
    }
  }
  // Swapping keeps this frame's events readable and lets the queue reuse the older buffer's
  // storage.
  applied_.swap(queue_);
  queue_.clear();
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::Current().input().pointerDown(); }
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().input().pointerHeld(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::Current().input().pointerUp(); }
Vector3 Input::mousePosition() { return Engine::Current().input().pointerPosition(); }
float Input::mouseScrollDelta() { return Engine::Current().input().wheel(); }
// Turns false for the rest of the frame after TakeKeyDown, while GetKey stays true.
bool Input::GetKeyDown(Key key) { return Engine::Current().input().keyDown(key); }
bool Input::GetKey(Key key) { return Engine::Current().input().keyHeld(key); }
bool Input::GetKeyUp(Key key) { return Engine::Current().input().keyUp(key); }

int Screen::width() { return Engine::Current().screenWidth(); }
int Screen::height() { return Engine::Current().screenHeight(); }

}  // namespace engine
