// The identity form drawn off screen: what is typed into the number field stays on one line
// inside its frame, even when the player types or pastes far more than an identity number; the
// field that takes the typing is drawn with a blue rim; and its texts break between words only.

#include "game_start.h"

#include "engine/present/screenshot.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

TEST(IdentityForm, ALongTypedNumberStaysInsideItsField) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  // Nothing listens there: nothing is sent in this test.
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.RunUntilTime(3.0 + GameStart::kDt);  // past the start notice
  IDVerificantion& form = *game.form();
  form.idInput->SetText(std::string(40, '8'));
  game.Frames(1);
  // Longer than any identity number, so a number typed too long still meets the length check.
  EXPECT_GT(form.idInput->length(), 18u);

  constexpr int kWidth = 540, kHeight = 960;
  engine::Engine& engine = game.engine();
  engine.SetScreenSize(kWidth, kHeight);
  engine::RgbaImage with, without;
  ASSERT_TRUE(engine::RenderScene(engine, kWidth, kHeight, with));
  engine::ui::Text& text = *form.idInput->textComponent;
  text.SetEnabled(false);
  ASSERT_TRUE(engine::RenderScene(engine, kWidth, kHeight, without));
  text.SetEnabled(true);

  engine::ui::RectTransform::InvalidateLayouts();
  const engine::ui::Rect field = form.idInput->GetComponent<engine::ui::RectTransform>()->screenRect();
  int inside = 0, outside = 0, top = kHeight, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      const float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(kHeight - y) - 0.5f;
      const bool in = sx >= field.min.x && sx <= field.max.x && sy >= field.min.y && sy <= field.max.y;
      (in ? inside : outside) += 1;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(inside, 0);  // the digits show
  EXPECT_EQ(outside, 0);
  // One line: the digits stand no taller than the text's size (in screen pixels).
  const float lineHeight = static_cast<float>(text.fontSize) * kWidth / 1080.0f;
  EXPECT_LE(static_cast<float>(bottom - top + 1), lineHeight);
}

// The form's backdrop fills the screen to its corners and edges: nothing else shows there.
TEST(IdentityForm, TheBackdropReachesEveryCornerAndEdge) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.RunUntilTime(3.0 + GameStart::kDt);
  constexpr int kWidth = 540, kHeight = 960, kIn = 15;
  game.engine().SetScreenSize(kWidth, kHeight);
  engine::RgbaImage image;
  ASSERT_TRUE(engine::RenderScene(game.engine(), kWidth, kHeight, image));
  // Each point 1 px inside an edge against the point kIn px further in, clear of the form.
  const struct {
    int x, y, inX, inY;
  } probes[] = {{0, 0, kIn, kIn},
                {kWidth - 1, 0, kWidth - 1 - kIn, kIn},
                {0, kHeight - 1, kIn, kHeight - 1 - kIn},
                {kWidth - 1, kHeight - 1, kWidth - 1 - kIn, kHeight - 1 - kIn},
                {0, kHeight / 2, kIn, kHeight / 2},
                {kWidth - 1, kHeight / 2, kWidth - 1 - kIn, kHeight / 2}};
  for (const auto& p : probes) {
    const engine::Rgba8 edge = image.At(p.x, p.y), inside = image.At(p.inX, p.inY);
    EXPECT_LE(std::abs(edge.r - inside.r) + std::abs(edge.g - inside.g) + std::abs(edge.b - inside.b), 12)
        << "at " << p.x << ", " << p.y;
  }
}

// Blue pixels (the focused rim's colour, far from the form's warm browns) inside a field's frame.
int BluePixels(const engine::RgbaImage& image, const engine::ui::InputField& field, int height) {
  engine::ui::RectTransform::InvalidateLayouts();
  const engine::ui::Rect r = field.GetComponent<engine::ui::RectTransform>()->screenRect();
  int blue = 0;
  for (int y = static_cast<int>(height - r.max.y); y < static_cast<int>(height - r.min.y); ++y) {
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
      const engine::Rgba8 p = image.At(x, y);
      if (p.b > p.r + 80 && p.b > 150) ++blue;
    }
  }
  return blue;
}

TEST(IdentityForm, TheFocusedFieldHasABlueRimAndTheOtherNone) {
  engine::ScopedPrefs prefs;
  GameResources resources;
  GameStart game(resources, GameStart::ConfigFor("http://127.0.0.1:9"));
  game.RunUntilTime(3.0 + GameStart::kDt);
  IDVerificantion& form = *game.form();
  constexpr int kWidth = 540, kHeight = 960;
  game.engine().SetScreenSize(kWidth, kHeight);
  engine::RgbaImage image;
  // The form opens with the name focused; Tab moves the focus, and the rim with it.
  for (const bool nameFocused : {true, false}) {
    SCOPED_TRACE(nameFocused ? "name focused" : "number focused");
    ASSERT_EQ(form.nameInput->isFocused(), nameFocused);
    ASSERT_TRUE(engine::RenderScene(game.engine(), kWidth, kHeight, image));
    const int name = BluePixels(image, *form.nameInput, kHeight),
              id = BluePixels(image, *form.idInput, kHeight);
    // The rim goes round the whole field: a few hundred pixels at this size, not a stray few.
    EXPECT_GT(nameFocused ? name : id, 400);
    EXPECT_EQ(nameFocused ? id : name, 0);
    game.Press(engine::Key::Tab);
  }
}

// The form on its first frame, and a canvas at the reference size to lay its texts out on.
class FormTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Frames(1);
    ASSERT_NE(target, nullptr);
    canvas.emplace(*target, engine::CanvasDef{});
    canvas->SetSpace(engine::Space::Pixels);
  }
  // How `text` breaks in a label's own size and width (a canvas unit is a pixel here).
  std::string LinesIn(const engine::ui::Text& label, std::string_view text) {
    engine::TextStyle style;
    style.size = static_cast<float>(label.fontSize);
    style.wrapWidth = label.GetComponent<engine::ui::RectTransform>()->sizeDelta().x;
    return canvas->TextLines(text, style);
  }

  engine::ScopedPrefs prefs;
  GameResources resources;
  GameStart game{resources, GameStart::ConfigFor("http://127.0.0.1:9")};
  std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(1080, 1920);
  std::optional<engine::Canvas> canvas;  // made once the target is known to exist
};

TEST_F(FormTexts, BreakBetweenWordsNotInsideThem) {
  // The words a break inside would tear, in the form's and the curfew board's texts that run on.
  engine::Transform& form = game.form()->screen->transform();
  engine::Transform& curfew = game.timers()->CurfewBoard->transform();
  const std::pair<engine::Transform*, const char*> cases[] = {{form.Find("Form/Intro"), "有效身份证件"},
                                                              {form.Find("Form/Intro"), "实名认证"},
                                                              {curfew.Find("Panel/Body"), "防沉迷系统"},
                                                              {curfew.Find("Panel/Body"), "严格管理"},
                                                              {curfew.Find("Panel/Body"), "20时"}};
  for (const auto& [t, word] : cases) {
    SCOPED_TRACE(word);
    ASSERT_NE(t, nullptr);
    const auto* text = t->gameObject()->GetComponent<engine::ui::Text>();
    const std::string lines = LinesIn(*text, text->text);
    ASSERT_NE(lines.find('\n'), std::string::npos) << "one line: nothing to check";
    EXPECT_NE(lines.find(word), std::string::npos) << lines;
  }
}

TEST_F(FormTexts, EveryCauseOfAFailedCheckFitsTheMessageLine) {
  using engine::NetFailure;
  for (const NetFailure kind :
       {NetFailure::NoServer, NetFailure::Refused, NetFailure::Unreachable, NetFailure::TimedOut,
        NetFailure::Untrusted, NetFailure::Insecure, NetFailure::Dropped, NetFailure::ServerError,
        NetFailure::BadReply, NetFailure::Other}) {
    const std::string lines = LinesIn(*game.form()->errorTxt, engine::NetFailureMessage(kind));
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines.find('\n'), std::string::npos) << lines;
  }
}

}  // namespace
