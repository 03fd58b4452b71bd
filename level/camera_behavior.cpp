#include "level/camera_behavior.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

bool CameraBehavior::IsTallScreen(int width, int height) {
  // Compared as integers so that exactly 2:1 is never tall through rounding.
  return width > 0 && height > 2 * width;
}

void CameraBehavior::Start() {
  const engine::Engine& engine = engine::Engine::Current();
  if (camera && IsTallScreen(engine.screenWidth(), engine.screenHeight()))
    camera->orthographicSize = kTallScreenSize;
}

void CameraBehavior::SetFogEnabled(bool isOn) {
  if (fog) fog->SetActive(isOn);
}

void CameraBehavior::Push(float angle) {
  lastPushAngle = angle;
  if (!isActiveAndEnabled()) return;  // sequences do not run on a switched-off camera
  if (!pushing_) pushRest_ = transform().position();
  pushing_ = true;
  pushSequence_.Start(*this, PushSequence(angle));
}

engine::Sequence CameraBehavior::PushSequence(float angle) {
  // The animator moves the camera by offsets of its own; it rests while the push runs
  // so the two do not fight over the position.
  if (animator) animator->SetEnabled(false);
  const engine::Vector3 p0 = pushRest_;
  const float a = angle * engine::kDeg2Rad;
  const engine::Vector3 direction{std::cos(a), std::sin(a), 0};
  float t = 0;
  while (t < kPushLength) {
    co_await engine::NextFrame();
    t = std::min(kPushLength, t + engine::Time::deltaTime());
    const float swing = std::sin(t * 2 * engine::kPi / kPushPeriod) * (1 - t / kPushLength);
    transform().SetPosition(p0 + direction * (kPushAmplitude * swing));
  }
  pushing_ = false;
  if (animator) animator->SetEnabled(true);
}

void CameraBehavior::OnDisable() {
  if (!pushing_) return;
  pushSequence_.Stop();
  pushing_ = false;
  transform().SetPosition(pushRest_);
  if (animator) animator->SetEnabled(true);
}
