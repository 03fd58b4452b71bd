// Draws the game's icon for desktop menus with the game's own pictures: a corn cob with
// good seeds on it, on the start screen's sky in a rounded square with a clear outside.
//
//   art_app_icon OUT.png [SIZE]   (SIZE in pixels, 16 to 1024; 256 by default)

#include "content/art/register_art.h"
#include "content/art/sprite_names.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/png.h"
#include "engine/render/sprite_library.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "art_app_icon: SIZE is 16 to 1024 pixels, not '%s'\n", argv[2]);
    return 2;
  }
  art::RegisterArt();
  auto target = engine::OffscreenTarget::Create(size, size);
  if (target == nullptr) return 1;
  engine::Canvas canvas(*target);
  canvas.BeginFrame(engine::Color::clear());
  canvas.SetSpace(engine::Space::Pixels);
  const float s = static_cast<float>(size);
  canvas.FillRoundedRect({s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f}, s * 0.2f,
                         engine::Color{0.53f, 0.77f, 0.91f, 1});
  auto draw = [&](std::string_view sprite, engine::Vector2 at, engine::Vector2 half) {
    canvas.PushTransform(engine::Affine2::Translate(at * s));
    engine::SpriteArgs args;
    args.half = half * s;
    engine::SpriteLibrary::Draw(sprite, canvas, args);
    canvas.PopTransform();
  };
  draw(art::kFruitCorn, {0.5f, 0.5f}, {0.34f, 0.34f});
  draw(art::kSeedGood, {0.4f, 0.6f}, {0.07f, 0.07f});
  draw(art::kSeedGood, {0.58f, 0.52f}, {0.07f, 0.07f});
  draw(art::kSeedGood, {0.46f, 0.38f}, {0.07f, 0.07f});
  canvas.EndFrame();
  engine::RgbaImage image;
  if (!target->ReadPixels(image) || !engine::WritePng(argv[1], image)) {
    std::fprintf(stderr, "art_app_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
