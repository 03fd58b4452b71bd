// The page's text box follows the focused field (place in window pixels, text), and its edits
// reach the field as input the field's own rules still apply to.
#include "engine/present/text_entry.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/input_field.h"
#include "engine/ui/pointer_dispatcher.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using ui::test::FixedScreen;
using ui::test::MakeCanvas;
using ui::test::MakeImage;

// A 540 x 960 screen in the middle of a 1280 x 960 window: the column has bars either side.
constexpr PlayArea kColumn{370, 0, 540, 960};

struct TextEntryTest : ::testing::Test {
  Engine engine{FixedScreen(540, 960)};
  ui::PointerDispatcher dispatcher{engine};
  GameObject* canvas = MakeCanvas("Canvas");
  // 600 x 100 reference units at the centre, drawn at half size: 300 x 50 screen pixels.
  GameObject* nameObject =
      MakeImage("Name", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}});
  ui::InputField* name = nameObject->AddComponent<ui::InputField>();

  void Edit(std::string_view shown, std::string_view now) {
    QueueTextElementEdit(engine.input(), shown, now);
    engine.Step();
  }
};

TEST_F(TextEntryTest, TheViewPlacesTheFocusedFieldInWindowPixelsAndDropsItWithTheFocus) {
  engine.Step();
  TextEntryView view = ViewTextEntry(kColumn);
  EXPECT_FALSE(view.focused);
  const WindowRect expected{370 + 120, 960 - 505, 300, 50};  // top-left origin, offset by the bar
  ASSERT_EQ(view.fields.size(), 1u);
  EXPECT_EQ(view.fields[0], expected);

  ui::test::Tap(engine, {270, 480});
  view = ViewTextEntry(kColumn);
  EXPECT_TRUE(view.focused);
  EXPECT_EQ(view.rect, expected);

  ui::test::Tap(engine, {10, 10});  // a press elsewhere ends the edit: the box must let go too
  EXPECT_FALSE(ViewTextEntry(kColumn).focused);
  nameObject->SetActive(false);  // a hidden form offers no field to touch
  engine.Step();
  EXPECT_TRUE(ViewTextEntry(kColumn).fields.empty());
}

TEST_F(TextEntryTest, TheBoxEditsReachTheFieldWhoseLimitStaysTheTruth) {
  name->characterLimit = 4;
  ui::test::Tap(engine, {270, 480});
  Edit("", "测试");  // an input method's commit
  EXPECT_EQ(name->text(), "测试");
  Edit("测试", "测");  // the box's own backspace
  EXPECT_EQ(name->text(), "测");
  Edit("测", "欧阳娜娜娜");  // all replaced by a paste too long for the field
  EXPECT_EQ(name->text(), "欧阳娜娜");
  EXPECT_EQ(ViewTextEntry(kColumn).text, "欧阳娜娜");  // what the box is given back
  ui::test::Tap(engine, {10, 10});
  Edit("欧阳娜娜", "");  // unfocused, nothing reaches the field
  EXPECT_EQ(name->text(), "欧阳娜娜");
}

TEST(TextElementInput, EditsInOneFrameKeepTheirOrder) {
  struct Case {
    const char* typed;  // text queued first in the frame
    size_t erase;       // then erased
    const char* then;   // then added
    const char* text;   // the frame's text
    size_t erased;      // and what it takes off the field
  };
  const Case cases[] = {
      {"ab", 1, "X", "aX", 0},
      {"张", 3, "", "", 2},
      {"", 2, "李", "李", 2},
  };
  for (const Case& c : cases) {
    InputState input;
    input.QueueText(c.typed);
    input.QueueErase(c.erase);
    input.QueueText(c.then);
    input.BeginFrame();
    EXPECT_EQ(input.textThisFrame(), c.text) << c.typed;
    EXPECT_EQ(input.erasedThisFrame(), c.erased) << c.typed;
  }
}

}  // namespace
}  // namespace engine
