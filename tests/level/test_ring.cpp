/*
 * Builds a test level from a static config. The registered template copies times, speeds and the
 * tutorial type from it when an instance is made, and Init reads the seed list and worm switch
 * from the same place. A test therefore has to fill the config before instantiating the template;
 * registering it earlier is fine.
 */
#include "test_ring.h"

#include "content/scenes/scene1_corn.h"
#include "level/hen.h"

Seed* MakeTestSeed(const std::string& name, engine::Transform* parent, engine::Vector3 position) {
  // The corn's own seed: the level run sees exactly the parts a real ring gives it.
  engine::GameObject* o = engine::Instantiate(kCornSeedTemplate, parent);
  o->SetName(name);
  o->transform().SetPosition(position);
  return o->GetComponent<Seed>();
}

void TestRing::Init() {
  henHolder_ = engine::GameObject::Create("HenHolder", &transform());
  henHolder_->transform().SetPosition(kBirdSpot);
  seedHolder_ = engine::GameObject::Create("Seeds", &transform());
  int index = 0;
  for (const TestSeedSpec& spec : config.seeds) {
    // Offsets count from the bird: {2, 2} lands at {2, 3.5, 0}.
    Seed* seed =
        MakeTestSeed("Seed" + std::to_string(index++), &seedHolder_->transform(), kBirdSpot + spec.offset);
    seed->InitType(spec.type);
    seeds.push_back(seed);
    // Other types, such as Fire, go into seeds alone and leave the good count unchanged.
    if (spec.type == Seed::SeedType::Bad) badSeeds.push_back(seed);
    if (spec.type == Seed::SeedType::Good) ++goodSeedCounter;
  }
  if (config.worms) {
    StartWormSchedule([this]() -> Seed* {
      // Takes the first bad seed, in config order, still in its Default state, or null when none
      // is left.
      for (const auto& s : badSeeds) {
        if (s && s->seedState == Seed::SeedState::Default) return s.get();
      }
      return nullptr;
    });
  }
  if (Hen* hen = Hen::Instance()) hen->correction = {};
  goodSeedsOnStart = goodSeedCounter;
}

void RegisterTestRing(engine::Engine& engine) {
  engine.RegisterTemplate("TestRing", [](engine::Transform* parent) {
    auto* o = engine::GameObject::Create("TestRing", parent);
    o->AddComponent<TestRing>([](TestRing& ring) {
      ring.timeFor3Stars = TestRing::config.timeFor3Stars;
      ring.timeFor2Stars = TestRing::config.timeFor2Stars;
      ring.speed = TestRing::config.speed;
      ring.henSpeed = TestRing::config.henSpeed;
      ring.turnsToRespawn = TestRing::config.turnsToRespawn;
      ring.tutorialType = TestRing::config.tutorialType;
    });
    return o;
  });
}
