// The art says which pictures change with time: those are drawn as shapes every frame,
// every other one is drawn once into a picture and reused, so a picture that moves but
// is not said to would stand still on screen, and one said to move that does not would
// cost shapes every frame for nothing.

#include "content/art/register_art.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The triangles a sprite sends at `time`, vertex by vertex (positions and colours).
std::vector<unsigned char> Drawn(engine::Canvas& canvas, const std::string& name, float time) {
  canvas.BeginFrame();
  canvas.SetSpace(engine::Space::Pixels);
  canvas.PushTransform(engine::Affine2::Translate({64, 64}));
  const engine::SpriteEntry* entry = engine::SpriteLibrary::Find(name);
  entry->draw(canvas, {{48, 48}, engine::Color::white(), time});
  canvas.PopTransform();
  const auto vertices = canvas.Frame().Vertices();
  std::vector<unsigned char> bytes(vertices.size_bytes());
  if (!vertices.empty()) std::memcpy(bytes.data(), vertices.data(), bytes.size());
  canvas.EndFrame();
  return bytes;
}

TEST(MovingArt, ExactlyThePicturesThatChangeWithTimeAreSaidToMove) {
  art::RegisterArt();
  auto target = engine::OffscreenTarget::Create(128, 128);
  ASSERT_NE(target, nullptr);
  engine::CanvasDef def;
  def.pictures = false;
  engine::Canvas canvas(*target, def);
  // Times that catch sines of any rate in the art as well as steps of a sixth of a second.
  const float times[] = {0.0f, 0.07f, 0.19f, 0.26f, 0.5f, 0.83f, 1.37f, 2.9f, 7.1f};
  std::set<std::string> changing, said;
  for (const art::ArtInfo& info : art::ArtCatalogue()) {
    const std::string name(info.name);
    const engine::SpriteEntry* entry = engine::SpriteLibrary::Find(name);
    ASSERT_NE(entry, nullptr) << name;
    if (entry->moving) said.insert(name);
    const auto first = Drawn(canvas, name, times[0]);
    for (float t : times) {
      if (Drawn(canvas, name, t) != first) {
        changing.insert(name);
        break;
      }
    }
  }
  EXPECT_FALSE(changing.empty());
  for (const std::string& name : changing) EXPECT_TRUE(said.count(name)) << name << " changes with time";
  for (const std::string& name : said)
    EXPECT_TRUE(changing.count(name)) << name << " does not change with time";
}

}  // namespace
