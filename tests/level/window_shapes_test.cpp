// Every screen of the level scene at the window shapes a desktop player meets (landscape
// 16:9 and 4:3, phone 9:16 and 9:20): every button that shows lies inside the play area,
// is what a tap at its centre hits, and no two buttons or labels overlap.

#include "level_run_fixture.h"

#include "engine/present/screenshot.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::ui::Rect;
using ST = Seed::SeedType;

struct Shape {
  const char* name;
  int width, height;
};
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

std::string PathOf(const engine::GameObject* o) {
  std::string path = o->name();
  for (const engine::Transform* t = o->transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject()->name() + "/" + path;
  }
  return path;
}

bool Within(const engine::GameObject* o, const engine::GameObject* ancestor) {
  for (const engine::Transform* t = &o->transform(); t != nullptr; t = t->parent()) {
    if (t->gameObject() == ancestor) return true;
  }
  return false;
}

class WindowShapes : public LevelRunTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    area_ = engine::FitPlayArea(GetParam().width, GetParam().height, engine::kPhonePortraitAspect);
    engine_.SetScreenSize(area_.width, area_.height);
    target_ = engine::OffscreenTarget::Create(16, 16);
    ASSERT_NE(target_, nullptr);
    measure_ = std::make_unique<engine::Canvas>(*target_, engine::CanvasDef());
  }

  // Where a label's glyphs land on screen: the box the renderer lays the text out in,
  // placed in the label's rectangle by its alignment (a label's rectangle is often wider).
  Rect DrawnText(const engine::ui::Text& text, const engine::ui::UiLayout& layout) {
    engine::TextStyle style;
    style.size = static_cast<float>(text.fontSize);
    style.wrapWidth = layout.rect.width();
    const engine::Vector2 size = measure_->MeasureText(text.text, style);
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3;
    const Rect& r = layout.rect;
    const float x0 = column == 0 ? r.min.x : column == 1 ? r.center().x - size.x / 2 : r.max.x - size.x;
    const float y1 = row == 0 ? r.max.y : row == 1 ? r.center().y + size.y / 2 : r.min.y + size.y;
    engine::ui::UiLayout box = layout;
    box.rect = {{x0, y1 - size.y}, {x0 + size.x, y1}};
    return box.screenRect();
  }

  // Checks the screen now showing. `screen` names it in failures.
  void CheckScreen(const std::string& screen) {
    SCOPED_TRACE(screen);
    engine::ui::RectTransform::InvalidateLayouts();
    std::vector<std::pair<std::string, Rect>> placed;  // buttons and labels, for the overlap check
    std::vector<const engine::GameObject*> buttons;
    for (engine::ui::Button* b : engine_.FindObjectsOfType<engine::ui::Button>()) {
      if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
      const auto* rt = b->GetComponent<engine::ui::RectTransform>();
      if (rt == nullptr) continue;
      const Rect r = rt->screenRect();
      const std::string path = PathOf(b->gameObject());
      ++checked_;
      EXPECT_GE(r.min.x, -0.5f) << path;
      EXPECT_GE(r.min.y, -0.5f) << path;
      EXPECT_LE(r.max.x, static_cast<float>(area_.width) + 0.5f) << path;
      EXPECT_LE(r.max.y, static_cast<float>(area_.height) + 0.5f) << path;
      const engine::GameObject* hit = engine::ui::PointerDispatcher::Raycast(r.center());
      if (hit != nullptr && !Within(hit, b->gameObject()) && CoversPlayArea(*hit)) continue;  // under a panel
      EXPECT_TRUE(hit != nullptr && Within(hit, b->gameObject()))
          << path << " is covered by " << (hit ? PathOf(hit) : std::string("nothing"));
      placed.emplace_back(path, r);
      buttons.push_back(b->gameObject());
    }
    for (engine::ui::Text* t : engine_.FindObjectsOfType<engine::ui::Text>()) {
      if (!t->isActiveAndEnabled() || t->text.empty() || t->color.a <= 0) continue;
      bool onButton = false;
      for (const engine::GameObject* b : buttons) onButton = onButton || Within(t->gameObject(), b);
      if (onButton) continue;  // a button's own caption
      const auto* rt = t->GetComponent<engine::ui::RectTransform>();
      if (rt == nullptr) continue;
      const engine::GameObject* hit = engine::ui::PointerDispatcher::Raycast(rt->screenRect().center());
      if (hit != nullptr && !Within(t->gameObject(), hit) && CoversPlayArea(*hit)) continue;  // under a panel
      placed.emplace_back(PathOf(t->gameObject()), DrawnText(*t, rt->layout()));
    }
    for (size_t i = 0; i < placed.size(); ++i) {
      for (size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(Overlap(placed[i].second, placed[j].second))
            << placed[i].first << " overlaps " << placed[j].first;
      }
    }
  }

  // A panel over the whole screen: what lies under it is not part of the screen shown.
  bool CoversPlayArea(const engine::GameObject& o) const {
    const auto* rt = o.GetComponent<engine::ui::RectTransform>();
    if (rt == nullptr) return false;
    const Rect r = rt->screenRect();
    return r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= static_cast<float>(area_.width) - 0.5f &&
           r.max.y >= static_cast<float>(area_.height) - 0.5f;
  }

  static bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 1;  // neighbours that share an edge
    return a.min.x + kSlack < b.max.x && b.min.x + kSlack < a.max.x && a.min.y + kSlack < b.max.y &&
           b.min.y + kSlack < a.max.y;
  }

  void Open(void (Gameplay::*open)()) {
    InFrame([open] { (Gameplay::Instance()->*open)(); });
    Frames(8);
  }

  engine::PlayArea area_;
  std::unique_ptr<engine::OffscreenTarget> target_;
  std::unique_ptr<engine::Canvas> measure_;  // lays out text as the renderer does
  int checked_ = 0;
};

TEST_P(WindowShapes, EveryMenuPanel) {
  EnterScene();
  Frames(8);
  CheckScreen("start screen");
  const std::pair<const char*, void (Gameplay::*)()> panels[] = {{"levels", &Gameplay::OpenLevels},
                                                                 {"skins", &Gameplay::OpenSkins},
                                                                 {"settings", &Gameplay::OpenSettings},
                                                                 {"modes", &Gameplay::OpenModes},
                                                                 {"daily prize", &Gameplay::OpenDailyBonus}};
  for (const auto& [name, open] : panels) {
    EnterScene();
    Frames(8);
    Open(open);
    CheckScreen(name);
  }
  EXPECT_GE(checked_, 15);  // the walk reached the panels it names
}

TEST_P(WindowShapes, PlayPauseAndTheEndScreens) {
  TestRingConfig config;
  config.seeds = {{ST::Good, {0, 0}}, {ST::Good, {3, 3}}};
  StartLevel(config);
  Frames(4);
  CheckScreen("level");
  InFrame([] { Gameplay::Instance()->hud->Pause(); });
  Frames(4);
  CheckScreen("pause menu");

  config.seeds = {{ST::Good, {0, 0}}};
  StartLevel(config);
  Peck();  // the win
  Frames(15);
  CheckScreen("won");

  config.seeds = {{ST::Bad, {0, 0}}, {ST::Good, {3, 3}}};
  StartLevel(config);
  Peck();  // a bad seed with one good seed left: the revive offer
  Frames(2);
  CheckScreen("revive offer");
  Frames(60);
  CheckScreen("failed");
  EXPECT_GT(checked_, 8);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapes,
                         ::testing::Values(Shape{"landscape16x9", 1920, 1080},
                                           Shape{"landscape4x3", 1440, 1080}, Shape{"phone9x16", 1080, 1920},
                                           Shape{"phone9x20", 1080, 2400}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
