#include "fruits/watermelon.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fruits/layer_specials.h"
#include "fruits/layers.h"
#include "fruits/ring.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kMiddleScale = 3;    // the flesh picture's scale over the radius
constexpr float kSwingSlack = 0.5f;  // degrees the fan and bird may pass the amplitude
constexpr float kJitter = 0.1f;      // fruit units the shared outer corners move
constexpr float kOverlap = 0.01f;    // a row's pieces reach this much of the radius further out
constexpr float kOutline = 0.05f;    // the eaten overlay's margin round the piece
constexpr float kDropLength = 0.5f;
constexpr float kDropSpeed = 10;          // units per second down the screen, and degrees per second of turn
constexpr float kInsectRunFactor = 2.5f;  // the insect runs round this much faster than the fan swings
constexpr int kWorms = 3;

using layers::At;
using ring::Contains;

engine::Color ColourAt(const std::vector<engine::Color>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]
                                                        : engine::Color::white();
}

}  // namespace

// ---- building the rows ------------------------------------------------------------------

void Watermelon::Init() {
  const int32_t rows = RowCount();
  const float h = seedHeight;
  currentRow = rows - 1;
  if (middle) middle->transform().SetLocalScale({kMiddleScale * radius, kMiddleScale * radius, 1});
  if (henHolder) henHolder->transform().SetLocalPosition({0, HenStart(), 0});
  goodSeedsOnRadiuses.assign(static_cast<size_t>(rows), 0);
  // The beak reaches a row's inner edge, just below the bird's feet.
  if (Hen* hen = Hen::Instance()) hen->correction = {0, -h, 0};

  // Layouts differ from play to play; a test fixes the clock to fix the layout.
  ring::SeedFromClock();

  const bool emptyRow =
      std::any_of(seedsOnRadiuses.begin(), seedsOnRadiuses.end(), [](int32_t n) { return n < 1; });
  if (rows == 0 || emptyRow || !seedHolder || angleAmplitude <= 0) {
    engine::Log::Error("watermelon level \"" + gameObject()->name() + "\" has " + std::to_string(rows) +
                       " rows, an empty row, no seed holder or no fan opening; nothing is laid out");
    currentRow = -1;
    return;
  }
  if (badSeedsColors.size() < 2 || goodSeedsColors.size() < 2) {
    engine::Log::Warning("watermelon level \"" + gameObject()->name() +
                         "\" has fewer than two good or bad colours; neighbouring seeds may look alike");
  }

  // A row cut short by a broken seed template stops the layout there.
  for (int32_t r = 0; r < rows && static_cast<int32_t>(seeds.size()) == RowStart(r); ++r) {
    const RowCounts counts{RowStart(r),
                           seedsOnRadiuses[static_cast<size_t>(r)],
                           std::max(1, seedsAmount),
                           At(badSeedsOnRadiuses, r),
                           At(bombsOnRadiuses, r),
                           At(laserSeedsAmount, r),
                           At(colorSeedsAmount, r)};
    const RowLayout layout = ChooseRow(counts, angleAmplitude);
    int32_t m = 0;  // the previous seed's colour index
    for (int32_t j = 0; j < counts.seeds; ++j) {
      const int32_t x = counts.start + j;
      const Seed::SeedType kind = KindAt(layout, x);
      Seed* seed = ring::AddSeed(*this, seedPrefab, seedHolder->transform(), kind, "watermelon", x);
      if (!seed) break;
      int32_t c = m;
      if (kind == Seed::SeedType::Bad) {
        c = DrawColour(badSeedsColors.size(), m);
        seed->SetColorBad(ColourAt(badSeedsColors, c));
        seed->SetColorGood(ColourAt(goodSeedsColors, 0));
      } else if (kind == Seed::SeedType::Good) {
        c = DrawColour(goodSeedsColors.size(), m);
        seed->SetColorBad(ColourAt(badSeedsColors, 0));
        seed->SetColorGood(ColourAt(goodSeedsColors, c));
        ++goodSeedsOnRadiuses[static_cast<size_t>(r)];
      }
      PlaceSeed(*seed, r, j, layout);
      m = c;
    }
  }

  if (insectPresent) insectSequence_.Start(*this, ring::InsectArrival(*this, insectPrefab, radius));
  wormSchedule.Start(*this, WormSequence());
  goodSeedsOnStart = goodSeedCounter;
  wormCounter = kWorms;
}

void Watermelon::PlaceSeed(Seed& seed, int32_t r, int32_t j, const RowLayout& layout) {
  const auto n = static_cast<int32_t>(layout.widths.size());
  const float h = seedHeight;
  const float amplitude = angleAmplitude;
  randPrev = rand;
  rand = engine::Random::Range(-kJitter, kJitter);
  if (j == 0) randPrev = 0;
  if (j == n - 1) rand = 0;
  seed.SetLayer((RowCount() - r) * 50 - j);

  const float ls = transform().localScale().x != 0 ? transform().localScale().x : 1.0f;
  const float w = layout.widths[static_cast<size_t>(j)];
  const float nominal = static_cast<float>(std::max(1, seedsAmount));
  const float rhoIn = InnerRadius(r);
  const float rhoOut = radius * (1 - static_cast<float>(r) * h);
  // A piece's edge widths: a seed of the nominal width (2A / N) is 5 / N of the fruit's radius
  // across at the rind when the fan opens 46 degrees each way.
  auto edge = [&](float rho) {
    return (5 / nominal) * ((w / (2 * amplitude / nominal)) * rho) / radius * amplitude / 46;
  };
  const float qIn = edge(rhoIn), qOut = edge(rhoOut);
  const float d = (h + kOverlap) * radius / ls;
  const float in = qIn / (2 * ls), out = qOut / (2 * ls);
  // The piece hangs from its inner edge; the jitter moves the outer corner it shares with its
  // neighbour by the same amount on both pieces.
  seed.SetLinePositions({{-in, 0, 0}, {rand - out, -d, 0}, {randPrev + out, -d, 0}, {in, 0, 0}},
                        {{-in - kOutline, kOutline, 0},
                         {-out - kOutline, -kOutline - d, 0},
                         {out + kOutline, -kOutline - d, 0},
                         {in + kOutline, kOutline, 0}});

  const float theta = layout.angles[static_cast<size_t>(j)];
  engine::Transform& t = seed.transform();
  t.SetLocalPosition(
      {rhoIn * std::sin(theta * engine::kDeg2Rad), rhoIn * std::cos(theta * engine::kDeg2Rad), 0});
  t.SetLocalRotation(180 - theta);  // the piece's own -y points outward
  t.SetLocalScale({1, 1, 1});
  if (seed.worm) seed.worm->transform().SetLocalScale({0.2f, 0.2f, 1});
  if (seed.viemka) {
    seed.viemka->transform().SetLocalScale({qIn * 0.2f, qIn * -0.1f, 1});
    seed.viemka->gameObject()->SetActive(false);
  }
}

int32_t Watermelon::DrawColour(size_t count, int32_t previous) {
  if (count < 2) return 0;
  int32_t c = previous;
  while (c == previous) c = engine::Random::Range(0, static_cast<int>(count));
  return c;
}

Watermelon::RowLayout Watermelon::ChooseRow(const RowCounts& c, float amplitude) {
  RowLayout l;
  const int32_t n = std::max(1, c.seeds);
  const int32_t s0 = c.start, e0 = c.start + n;
  // Flanks of a row's last and first seed are the whole fruit's index 0 and N - 1, which on
  // an inner row lie in row 0 (already built): such a flank counts but marks nothing here.
  auto flank = [&](int32_t k) {
    l.bad.push_back(k + 1 == e0 ? 0 : k + 1);
    l.bad.push_back(k - 1 < s0 ? c.fruitSeeds - 1 : k - 1);
  };
  const layers::SpecialLists lists{l.bad, l.bomb, l.laser, l.color};
  const layers::SpecialCounts counts{c.start, n, c.bad, c.bombs, c.lasers, c.colors};
  layers::DrawSpecials(lists, counts, -1, flank, [](int32_t) { return false; });
  const float sum = layers::DrawRawWidths(lists, counts, -1, l.widths);
  float theta = 0;
  for (int32_t j = 0; j < n; ++j) {
    float& w = l.widths[static_cast<size_t>(j)];
    w = w * 2 * amplitude / sum;
    theta = j == 0 ? w / 2 - amplitude : theta + l.widths[static_cast<size_t>(j) - 1] / 2 + w / 2;
    l.angles.push_back(theta);
  }
  return l;
}

Seed::SeedType Watermelon::KindAt(const RowLayout& layout, int32_t index) {
  if (Contains(layout.bad, index)) return Seed::SeedType::Bad;
  if (Contains(layout.bomb, index)) return Seed::SeedType::Bomb;
  if (Contains(layout.laser, index)) return Seed::SeedType::Laser;
  if (Contains(layout.color, index)) return Seed::SeedType::Color;
  return Seed::SeedType::Good;
}

int32_t Watermelon::RowStart(int32_t r) const { return layers::Start(seedsOnRadiuses, r); }
int32_t Watermelon::RowEnd(int32_t r) const { return layers::End(seedsOnRadiuses, r); }
int32_t Watermelon::RowOf(int32_t index) const { return layers::Of(seedsOnRadiuses, index); }
int32_t Watermelon::IndexOf(const Seed* seed) const { return ring::IndexOf(seeds, seed); }

// ---- swinging and the bird --------------------------------------------------------------

void Watermelon::Update() {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || gameplay->IsPaused()) return;
  const float dt = engine::Time::deltaTime();
  currentAngle += speed * dt;
  currentAngleHen += henSpeed * dt;
  // The bird's place on the fan is the sum of both swings; past the fan's edge both turn
  // back. With every row cleared nothing reverses any more.
  if (currentRow >= 0 && std::abs(currentAngle) + std::abs(currentAngleHen) > angleAmplitude + kSwingSlack) {
    const float oldSpeed = speed;
    speed = -speed;
    henSpeed = -henSpeed;
    currentAngle -= oldSpeed * dt;
    currentAngleHen += henSpeed * dt;
  }
  if (seedHolder) seedHolder->transform().SetLocalRotation(currentAngle);
  if (henHolder && henHolder->transform().parent())
    henHolder->transform().parent()->SetLocalRotation(currentAngleHen);
  // Round the rind, back and forth with the fan.
  if (Insect* bug = insect.get())
    ring::RunInsectRound(*bug, transform().position(), radius, dt * speed * kInsectRunFactor);
}

engine::Transform* Watermelon::GetHenHolder(engine::Vector3 /*initialPosition*/) {
  if (!henHolder) return &transform();
  engine::Transform& holder = henHolder->transform();
  holder.SetLocalPosition({0, HenStart(), 0});
  holder.SetLocalRotation(90);
  return &holder;
}

engine::Transform* Watermelon::GetSeedHolder() { return seedHolder ? &seedHolder->transform() : nullptr; }

engine::Transform* Watermelon::GetCenterOfExplosion() {
  return middleSprite ? &middleSprite->transform() : GetCenterOfTheWorld();
}

bool Watermelon::IsSeedAccesible(Seed* seed) {
  const int32_t i = IndexOf(seed);
  return i >= 0 && i >= RowStart(currentRow);
}

// ---- bookkeeping ------------------------------------------------------------------------

int32_t* Watermelon::GoodLeftOn(int32_t row) { return layers::Slot(goodSeedsOnRadiuses, row); }

void Watermelon::GoodSeedEaten() {
  --goodSeedCounter;
  int32_t* left = GoodLeftOn(currentRow);
  if (!left) return;
  if (--*left == 0) ClearRow(currentRow);
}

void Watermelon::GoodSeedEaten(int32_t row) {
  --goodSeedCounter;
  int32_t* left = GoodLeftOn(row);
  if (!left) return;
  // The row outward may empty first; it then becomes current with the one inside it still
  // holding good seeds, which stay takeable as they lie inside the new current row.
  if (--*left == 0) ClearRow(row);
}

void Watermelon::ClearRow(int32_t layer) {
  StartSequence(DestroyLayerSequence(layer));
  if (henHolder) {
    engine::Transform& holder = henHolder->transform();
    holder.SetLocalPosition(holder.localPosition() + engine::Vector3{0, seedHeight * radius, 0});
  }
  --currentRow;
  wormSchedule.Stop();
  wormSchedule.Start(*this, WormSequence());
}

void Watermelon::IncreaseSeedCounter(Seed* s) {
  ++goodSeedCounter;
  if (int32_t* left = GoodLeftOn(RowOf(IndexOf(s)))) ++*left;
}

void Watermelon::DecreaseSeedCounter(Seed* s) {
  --goodSeedCounter;
  if (int32_t* left = GoodLeftOn(RowOf(IndexOf(s)))) --*left;
  // A converted seed of the current row left uneaten can be the one that empties it.
  if (const int32_t* current = GoodLeftOn(currentRow); current && *current == 0) ClearRow(currentRow);
}

Seed* Watermelon::GetNextComboSeed(Seed* seed) {
  // In index order, across row boundaries.
  return ring::NextWholeGoodSeed(seeds, seed);
}

// ---- dropping a cleared row -------------------------------------------------------------

engine::Sequence Watermelon::DestroyLayerSequence(int32_t layer) {
  std::vector<engine::Ref<engine::GameObject>> pieces;
  for (int32_t x = RowStart(layer); x < RowEnd(layer) && x < static_cast<int32_t>(seeds.size()); ++x) {
    Seed* s = seeds[static_cast<size_t>(x)].get();
    if (!s) continue;
    if (s->seedType == Seed::SeedType::Bad) {
      // Eaten or not, a bad seed falls away as a loose piece.
      if (engine::GameObject* piece = s->TakeSeed()) pieces.push_back(piece);
    } else {
      s->seedState = Seed::SeedState::Eaten;
      s->UpdateVisual();
    }
  }
  // A piece taken from a row drawn as a slice may have been hidden with it.
  return ring::DropPieces(std::move(pieces), kDropLength, kDropSpeed, [](engine::GameObject& piece) {
    piece.SetActive(true);
    if (auto* sprite = piece.GetComponent<engine::SpriteRenderer>()) {
      sprite->SetEnabled(true);
      sprite->color = engine::Color::white();
    }
  });
}

// ---- bomb -------------------------------------------------------------------------------

void Watermelon::BombExplode(Seed* bomb) {
  const int32_t a = IndexOf(bomb);
  const int32_t c = currentRow;
  if (a < 0 || c < 0 || c >= RowCount()) return;
  // Rows are not rings: nothing wraps, every reach stops at its row's ends.
  int32_t rowStart[2], rowEnd[2];
  for (int32_t t = 0; t < 2; ++t) {
    rowStart[t] = c - t <= 0 ? 0 : RowStart(c - t);
    rowEnd[t] = c - t < 0 ? 0 : RowEnd(c - t);
  }
  std::vector<engine::Ref<Seed>> neighbours;
  auto visit = [&](int32_t x, int32_t row) {
    if (x < 0 || static_cast<size_t>(x) >= seeds.size()) return;
    Seed* s = seeds[static_cast<size_t>(x)].get();
    if (!s || s->seedState == Seed::SeedState::Eaten) return;
    neighbours.push_back(s);
    if (s->seedType == Seed::SeedType::Good) {
      GoodSeedEaten(row);
    } else if (s->seedType == Seed::SeedType::Bad && s->seedState == Seed::SeedState::Worm) {
      WormEaten(s->wormSize);
    }
  };
  // The row outward first (the bomb's place projected onto it), then the bomb's own row.
  for (int32_t g = std::max(0, c - 1); g <= c; ++g) {
    const int32_t t = c - g;
    const int32_t st = rowStart[t], et = rowEnd[t];
    const int32_t p = t == 0 ? a
                             : st + ((a - rowStart[0]) * seedsOnRadiuses[static_cast<size_t>(g)]) /
                                        seedsOnRadiuses[static_cast<size_t>(c)];
    for (int32_t x : {p + 1, p + 2}) {
      if (x < et) visit(x, g);
    }
    const int32_t q = t == 0 ? a : p + 1;
    for (int32_t x : {q - 1, q - 2}) {
      if (x >= st) visit(x, g);
    }
  }
  StartSequence(ExplodeSequence(std::move(neighbours)));
}

engine::Sequence Watermelon::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // A neighbour whose row the bomb cleared is already falling with it.
  std::erase_if(neighbours,
                [](const engine::Ref<Seed>& s) { return !s || s->seedState == Seed::SeedState::Eaten; });
  // Straight away from the fruit's centre: a slice's own up axis points along its row.
  const engine::Vector3 centre = transform().position();
  engine::Sequence explode = ring::ExplodeOutward(std::move(neighbours), nullptr, &centre);
  co_await explode;
}

// ---- worms and the insect ---------------------------------------------------------------

engine::Sequence Watermelon::WormSequence() {
  // The current row and every row inside it.
  return ring::WormSequence(
      *this,
      [this] {
        return std::pair<int32_t, int32_t>{RowStart(currentRow), static_cast<int32_t>(seeds.size())};
      },
      false);
}
