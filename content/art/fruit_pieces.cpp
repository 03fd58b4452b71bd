// Chunks a fruit breaks into when a level is won: skin on the outer edge, flesh on
// the broken faces, a few pips where the kind has them.

#include "catalogue.h"
#include "fruit_looks.h"

#include <string>

namespace art {
namespace {

using engine::SpriteArgs;

struct ChunkShape {
  Points outline;
  Vector2 cutSide;  // the broken side: flesh grows from here, skin stays opposite
};

const ChunkShape& Chunk(std::size_t variant) {
  static const ChunkShape kChunks[kPiecesPerFruit] = {
      {{{-0.9f, -0.62f}, {0.86f, -0.78f}, {0.62f, 0.18f}, {0.1f, 0.86f}, {-0.55f, 0.62f}, {-0.88f, 0.1f}},
       {0.1f, -0.75f}},
      {{{-0.3f, -0.92f}, {0.7f, -0.55f}, {0.9f, 0.3f}, {0.35f, 0.88f}, {-0.45f, 0.7f}, {-0.86f, -0.1f}},
       {-0.6f, -0.5f}},
      {{{-0.8f, -0.4f}, {0.1f, -0.9f}, {0.88f, -0.3f}, {0.78f, 0.55f}, {-0.1f, 0.8f}, {-0.7f, 0.5f}},
       {0.5f, 0.7f}},
  };
  return kChunks[variant];
}

// Kinds whose flesh shows pips when broken open.
bool HasPips(std::size_t kind) { return kind == 2 || kind == 6 || kind == 7 || kind == 12; }

void DrawPiece(Pen& p, std::size_t kind, std::size_t variant) {
  const FruitLook& k = LookOf(kind);
  const ChunkShape& c = Chunk(variant);
  const Color line = Shade(k.skinDark, 0.8f);
  p.Poly(c.outline, k.skin);
  Points flesh;
  for (const Vector2 q : c.outline) flesh.push_back(c.cutSide + (q - c.cutSide) * 0.76f);
  Vector2 mid{0, 0};
  for (const Vector2 q : flesh) mid += q;
  mid = mid / static_cast<float>(flesh.size());
  p.Fan(mid, flesh, k.fleshLight, k.flesh);
  p.Path(c.outline, 0.06f, line, true);
  if (HasPips(kind)) {
    for (int i = 0; i < 3; ++i) {
      const Vector2 s =
          mid + Vector2{-0.2f + 0.2f * static_cast<float>(i), 0.08f * static_cast<float>(i % 2)};
      p.Ellipse(s, {0.06f, 0.09f}, k.seed, 20.0f * static_cast<float>(i) - 20);
    }
  }
  // A glint on the skin edge.
  p.Circle(c.cutSide + (c.outline[3] - c.cutSide) * 0.88f, 0.06f, Alpha(Color::white(), 0.6f));
}

}  // namespace

void AddFruitPieces(Catalogue& out) {
  for (std::size_t kind = 0; kind < kFruitKinds; ++kind) {
    for (std::size_t v = 0; v < kPiecesPerFruit; ++v) {
      out.push_back({{kFruitPieces[kind][v],
                      "broken chunk of the fruit for the win fly-apart",
                      "0.3 to 0.5 x fruit radius",
                      {1, 1}},
                     InUnitBox([kind, v](Pen& p, const SpriteArgs&) { DrawPiece(p, kind, v); })});
    }
  }
}

}  // namespace art
