/*
 * Builds the small level the tests play in, from a shared static config instead of real content.
 * RegisterTestRing gives the engine a template that creates a TestRing with its timing and speed
 * settings. Init then creates the holders and the seeds, fills the lists and counts, and starts
 * the worms if asked. The config has to be complete before the level is created, since both steps
 * read it.
 */
#include "test_ring.h"

#include "level/hen.h"

namespace {

// Parts start inactive unless asked otherwise, and the flag is set before the component is added.
template <class T>
T* Part(const char* name, engine::GameObject* seed, bool active = false) {
  auto* o = engine::GameObject::Create(name, &seed->transform());
  o->SetActive(active);
  return o->AddComponent<T>();
}

engine::GameObject* Plain(const char* name, engine::GameObject* seed) {
  auto* o = engine::GameObject::Create(name, &seed->transform());
  o->SetActive(false);
  return o;
}

// A skeletal part playing one of the content's rigs.
engine::SkeletonAnimation* Rig(const char* name, engine::GameObject* parent, const char* rig) {
  auto* s = Part<engine::SkeletonAnimation>(name, parent);
  // The name goes in before Initialize, which needs it to find the rig.
  s->skeletonName = rig;
  s->Initialize(true);
  return s;
}

}  // namespace

// Builds every part a seed refers to, whatever its type will be, so that any type can be given
// afterwards. The seed has no type yet; the caller must still call InitType.
Seed* MakeTestSeed(const std::string& name, engine::Transform* parent, engine::Vector3 position) {
  auto* o = engine::GameObject::Create(name, parent);
  o->transform().SetPosition(position);
  auto* good = Part<engine::SpriteRenderer>("Good", o);
  auto* eatenGood = Plain("EatenGood", o);
  eatenGood->AddComponent<engine::SkeletonAnimation>(
      [](engine::SkeletonAnimation& s) { s.skeletonName = "respawn"; });
  auto* eatenGoodMiddle = Plain("EatenGoodMiddle", o);
  auto* bad = Part<engine::SpriteRenderer>("Bad", o);
  auto* eatenBad = Part<engine::SpriteRenderer>("EatenBad", o);
  auto* eatenBadMiddle = Part<engine::SpriteRenderer>("EatenBadMiddle", o);
  auto* detonator = Part<engine::SpriteRenderer>("Detonator", o);
  auto* bomb = Part<engine::SpriteRenderer>("Bomb", o);
  auto* laser = Rig("Laser", o, "explosion");
  auto* color = Rig("Color", o, "color_switch");
  auto* freeze = Plain("Freeze", o);
  auto* fire = Plain("Fire", o);
  auto* worm = Rig("Worm", o, "worm");
  auto* ufo = Rig("UFO", o, "ufo");
  // The particle and sound parts start active, unlike the pictures, which stay hidden until the
  // seed shows them.
  auto* pshik = Part<engine::ParticleSystem>("Pshik", o, true);
  auto* wormPshik = Part<engine::ParticleSystem>("WormPshik", o, true);
  auto* chvak = Part<engine::AudioSource>("Chvak", o, true);
  auto* hello = Part<engine::AudioSource>("Hello", o, true);
  auto* goldHello = Part<engine::AudioSource>("GoldHello", o, true);
  auto* arrow = Plain("TutorArrow", o);
  // The callback refers to this function's local variables, so it must run before the function
  // returns.
  return o->AddComponent<Seed>([&](Seed& s) {
    s.good = good;
    s.eatenGood = eatenGood;
    s.eatenGoodMiddle = eatenGoodMiddle;
    s.bad = bad;
    s.eatenBad = eatenBad;
    s.eatenBadMiddle = eatenBadMiddle;
    s.detonator = detonator;
    s.bomb = bomb;
    s.laser = laser;
    s.color = color;
    s.freeze = freeze;
    s.fire = fire;
    s.worm = worm;
    s.UFO = ufo;
    s.pshik = pshik;
    s.wormPshik = wormPshik;
    s.chvak = chvak;
    s.wormHelloSounds = {hello, goldHello};
    s.tutorArrow = arrow;
  });
}

void TestRing::Init() {
  // Both holders come before the loop because the seeds are created as children of the second.
  henHolder_ = engine::GameObject::Create("HenHolder", &transform());
  henHolder_->transform().SetPosition(kBirdSpot);
  seedHolder_ = engine::GameObject::Create("Seeds", &transform());
  int index = 0;
  for (const TestSeedSpec& spec : config.seeds) {
    Seed* seed =
        MakeTestSeed("Seed" + std::to_string(index++), &seedHolder_->transform(), kBirdSpot + spec.offset);
    // Comes after MakeTestSeed has connected the parts, so the type is set on a complete seed.
    seed->InitType(spec.type);
    seeds.push_back(seed);
    // A bad seed is in both lists. Only good ones are counted, so a config of one bad and two good
    // seeds gives a count of 2.
    if (spec.type == Seed::SeedType::Bad) badSeeds.push_back(seed);
    if (spec.type == Seed::SeedType::Good) ++goodSeedCounter;
  }
  if (config.worms) {
    // Picks the first bad seed still in its Default state, so one that already has a worm out is
    // passed over. Null means that no seed can take a worm now. The callback holds this ring, so
    // it must not be called after the ring is gone.
    StartWormSchedule([this]() -> Seed* {
      for (const auto& s : badSeeds) {
        if (s && s->seedState == Seed::SeedState::Default) return s.get();
      }
      return nullptr;
    });
  }
  // There may be no bird yet; if there is one, its correction is reset so that no earlier level's
  // value carries over.
  if (Hen* hen = Hen::Instance()) hen->correction = {};
  // Has to follow the loop, as it keeps the full count for later comparison.
  goodSeedsOnStart = goodSeedCounter;
}

void RegisterTestRing(engine::Engine& engine) {
  // The callback captures nothing and reads the static config each time a ring is created, so one
  // registration serves every test, with whatever config is set at that moment.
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
