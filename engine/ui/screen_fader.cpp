/*
 * Fades by changing the alpha of an Image a little each frame, in a sequence held by a single
 * slot. FadeTo and FadeOutIn check for the image before starting, and FadeOutInSequence chains two
 * runs of FadeSequence. Each step goes through SetAlpha, which keeps the pointer blocking in line
 * with the visibility.
 */
#include "engine/ui/screen_fader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine::ui {

ScreenFader* ScreenFader::Create(Transform& canvas, Color color) {
  GameObject* o = GameObject::Create("ScreenFader", &canvas);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Image>([&](Image& image) {
    image.color = color;
    image.color.a = 0;
    image.raycastTarget = false;
  });
  o->transform().SetAsLastSibling();
  return o->AddComponent<ScreenFader>();
}

Image* ScreenFader::image() const { return GetComponent<Image>(); }

float ScreenFader::alpha() const {
  const Image* i = image();
  return i ? i->color.a : 0.0f;
}

void ScreenFader::SetAlpha(float alpha) {
  Image* i = image();
  if (!i) return;
  i->color.a = math::Clamp01(alpha);
  // Derived from the clamped value, so a negative alpha does not block the pointer.
  i->raycastTarget = i->color.a > 0;
}

void ScreenFader::FadeTo(float to, float seconds, bool realtime) {
  if (!image()) {
    Log::Warning("ScreenFader on " + gameObject()->Path() + " has no Image; fade skipped");
    return;
  }
  slot_.Start(*this, FadeSequence(to, seconds, realtime));
}

void ScreenFader::FadeOutIn(float seconds, std::function<void()> action, bool realtime) {
  if (!image()) {
    Log::Warning("ScreenFader on " + gameObject()->Path() + " has no Image; the action runs without a fade");
    // The action still has to run, or the panel change that the caller placed in it would be lost.
    if (action) action();
    return;
  }
  slot_.Start(*this, FadeOutInSequence(seconds, std::move(action), realtime));
}

Sequence ScreenFader::FadeSequence(float to, float seconds, bool realtime) {
  // Read once, so the steps interpolate from a fixed start: from 0.2 to 1, a quarter of the way
  // gives 0.4. With zero seconds the loop is skipped, which also avoids dividing by zero.
  const float from = alpha();
  float t = 0;
  // Each frame adds its time, clamped to the duration; the end value lands exactly.
  while (t < seconds) {
    co_await NextFrame();
    const Engine& engine = Engine::Current();
    t = std::min(seconds, t + (realtime ? engine.unscaledDeltaTime() : engine.deltaTime()));
    SetAlpha(math::LerpUnclamped(from, to, t / seconds));
  }
  SetAlpha(to);
}

Sequence ScreenFader::FadeOutInSequence(float seconds, std::function<void()> action, bool realtime) {
  co_await FadeSequence(1, seconds, realtime);
  // Gives the opaque image a frame of its own before the action changes what lies underneath.
  co_await NextFrame();
  if (action) action();
  co_await FadeSequence(0, seconds, realtime);
}

}  // namespace engine::ui
