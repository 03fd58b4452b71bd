// Where the feeding scene's buttons stand against its perch lines: on every phone shape the
// fire button's picture and the home button keep clear of every place a chick and its perch
// can take, so no target is ever hidden behind a button.

#include "feeding_fixture.h"

#include "engine/gfx/camera.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <ostream>

namespace {

using engine::ui::Rect;

struct Screen {
  const char* name;
  int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FeedingLayout : public FeedingTest, public ::testing::WithParamInterface<Screen> {};

// A perch's plank hangs this far under its line, and a chick (standing, stretching for a
// grain) reaches this far over it, in world units.
constexpr float kPlankDepth = 0.25f;
constexpr float kChickHeight = 0.8f;

TEST_P(FeedingLayout, NoButtonCoversAPlaceAChickCanStand) {
  engine_.SetScreenSize(GetParam().width, GetParam().height);
  Feeding& f = Enter();
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::ui::RectTransform::InvalidateLayouts();
  const char* const buttons[] = {"Canvas/FeedingHud/Fire/Icon", "Canvas/FeedingHud/Home"};
  ASSERT_EQ(f.segments.size(), 4u);
  for (size_t i = 0; i < f.segments.size(); ++i) {
    const Segment& s = f.segments[i];
    // The band along the line, from under the plank to over the chick, on the side the chick
    // faces (the line's left, as it stands on it).
    const engine::Vector3 d = s.Direction(), up{-d.y, d.x, 0};
    const engine::Vector3 a = s.start->transform().position(), b = s.end->transform().position();
    Rect band{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::Vector3 p :
         {a - up * kPlankDepth, a + up * kChickHeight, b - up * kPlankDepth, b + up * kChickHeight}) {
      const engine::Vector3 q = camera->WorldToScreenPoint(p);
      band.min = {std::min(band.min.x, q.x), std::min(band.min.y, q.y)};
      band.max = {std::max(band.max.x, q.x), std::max(band.max.y, q.y)};
    }
    for (const char* path : buttons) {
      SCOPED_TRACE(std::string(path) + " against perch line " + std::to_string(i));
      engine::GameObject* o = engine_.FindByPath(path);
      ASSERT_NE(o, nullptr);
      const Rect r = o->GetComponent<engine::ui::RectTransform>()->screenRect();
      ASSERT_GT(r.width(), 0);
      const bool overlap =
          r.min.x < band.max.x && band.min.x < r.max.x && r.min.y < band.max.y && band.min.y < r.max.y;
      EXPECT_FALSE(overlap) << "button " << r.min.x << ".." << r.max.x << " x " << r.min.y << ".." << r.max.y
                            << ", perches " << band.min.x << ".." << band.max.x << " x " << band.min.y << ".."
                            << band.max.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, FeedingLayout,
                         ::testing::Values(Screen{"phone9x16", 1080, 1920}, Screen{"phone9x20", 1080, 2400},
                                           Screen{"phone9x22", 1080, 2640}, Screen{"small9x16", 540, 960}),
                         [](const auto& s) { return std::string(s.param.name); });

}  // namespace
