/*
 * Exercises the camera's conversion between pixels and world units, the choice of the main camera,
 * and the life of particle bursts. Each test builds an Engine, attaches components to new objects
 * and reads the results back. Where time matters, frames are stepped by hand with a set time step,
 * so the outcome does not depend on the real clock.
 */
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Camera, ScreenAndWorldRoundTripAtTheReferenceAspect) {
  EngineOptions o;
  o.screenWidth = 1080;
  o.screenHeight = 1920;
  Engine engine(o);
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = 8;
  go->transform().SetPosition({1, 2, -10});
  EXPECT_EQ(Camera::main(), cam);
  const Vector3 centre = cam->ScreenToWorldPoint({540, 960, 0});
  EXPECT_NEAR(centre.x, 1, 1e-4f);
  EXPECT_NEAR(centre.y, 2, 1e-4f);
  const Vector3 top = cam->ScreenToWorldPoint({1080, 1920, 0});
  // orthographicSize is half the view's height, so half the width is 8 * 1080 / 1920 = 4.5 and the
  // right edge lies at 1 + 4.5 = 5.5. The top is 2 + 8 = 10, so screen y grows upwards.
  EXPECT_NEAR(top.x, 1 + 8 * 1080.0f / 1920.0f, 1e-4f);
  EXPECT_NEAR(top.y, 10, 1e-4f);
  const Vector3 back = cam->WorldToScreenPoint(top);
  // Looser than the world checks because one world unit covers 1920 / 16 = 120 pixels, which
  // magnifies rounding errors as much.
  EXPECT_NEAR(back.x, 1080, 1e-2f);
  EXPECT_NEAR(back.y, 1920, 1e-2f);
}

TEST(Camera, MainIsTheFirstLiveTaggedCameraInSceneOrder) {
  Engine engine;
  auto tagged = [](const char* name) {
    GameObject* o = GameObject::Create(name);
    o->SetTag("MainCamera");
    return o;
  };
  GameObject* first = tagged("first");
  GameObject* second = tagged("second");
  GameObject::Create("untagged")->AddComponent<Camera>();
  // The second object gets its camera before the first does, so order of objects and order of
  // cameras disagree.
  auto* late = second->AddComponent<Camera>();
  auto* earlyObjectLateCamera = first->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), earlyObjectLateCamera)
      << "the older object comes first, whenever its camera came";
  // Disabling the component and deactivating its object are tried separately; either one must pass
  // the role to the next camera.
  earlyObjectLateCamera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), late);
  earlyObjectLateCamera->SetEnabled(true);
  first->SetActive(false);
  EXPECT_EQ(Camera::main(), late);
  first->SetActive(true);
  Destroy(first);
  EXPECT_EQ(Camera::main(), late) << "one being destroyed no longer counts";
  engine.Step();
  Destroy(second);
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ParticleSystem, BurstLivesItsLifetimeAndLeavesSharedRandomAlone) {
  EngineOptions o;
  o.fixedDeltaTime = 0.1;
  Engine engine(o);
  auto* ps = GameObject::Create("dust")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.burstCount = 12;
    p.lifetimeMin = p.lifetimeMax = 0.5f;
    p.duration = 0.3f;
    p.gravity = {0, -10, 0};
  });
  Random::InitState(5);
  const auto before = Random::GetState();
  ps->Play();
  EXPECT_EQ(ps->particles().size(), 12u);
  // Emission must not draw from the shared generator, or effects would change the sequence that
  // other code gets from a seed.
  EXPECT_EQ(Random::GetState().s[0], before.s[0]);
  const float y0 = ps->particles()[0].position.y;
  engine.RunFrames(3);  // the first frame starts the component, two more simulate
  ASSERT_FALSE(ps->particles().empty());
  EXPECT_LT(ps->particles()[0].velocity.y, 0.0f);
  EXPECT_NE(ps->particles()[0].position.y, y0);
  // At 0.1 s a frame, eight simulated frames make 0.8 s, past both the 0.5 s lifetime and the 0.3
  // s duration.
  engine.RunFrames(6);
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, NeverExceedsItsCapacity) {
  Engine engine;
  auto* ps =
      GameObject::Create("fx")->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.maxParticles = 20; });
  // The burst is clipped to the 20 places there are, not refused as a whole.
  ps->Emit(100);
  EXPECT_EQ(ps->particles().size(), 20u);
}

}  // namespace
}  // namespace engine
