#pragma once
// A full-screen image that fades the interface to a colour and back (the short
// fades between panels). While it shows at all it stops the pointer, so nothing
// underneath is pressed in the middle of a fade.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

#include <functional>

namespace engine::ui {

class Image;

class ScreenFader : public Component {
 public:
  // Makes the fader as the last (top-most) child of a canvas object: a stretched
  // image of the colour, fully transparent.
  static ScreenFader* Create(Transform& canvas, Color color = Color::black());

  // Fades to opaque over `seconds`, runs `action` in the following frame, then fades
  // back over `seconds`. A fade already running is replaced. With realtime the fade
  // counts real seconds (it still runs while the game is paused by the time scale).
  void FadeOutIn(float seconds, std::function<void()> action, bool realtime = false);
  // One fade from the current alpha to `to`.
  void FadeTo(float to, float seconds, bool realtime = false);
  void SetAlpha(float alpha);
  float alpha() const;
  bool isFading() const { return slot_.IsRunning(); }

 private:
  Image* image() const;
  Sequence FadeSequence(float to, float seconds, bool realtime);
  Sequence FadeOutInSequence(float seconds, std::function<void()> action, bool realtime);

  SequenceSlot slot_;
};

}  // namespace engine::ui
