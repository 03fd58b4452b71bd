#include "engine/ui/input_field.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

using test::FixedScreen;
using test::MakeCanvas;
using test::MakeImage;
using test::RectSpec;

struct Utf8Case {
  const char* text;
  size_t length;
  const char* withoutLast;
};

TEST(Utf8, LengthAndPopBackWorkOnWholeCodePoints) {
  const Utf8Case cases[] = {
      {"", 0, ""},
      {"ab", 2, "a"},
      {"张三", 2, "张"},
      {"Zoë", 3, "Zo"},
      {"a\xF0\x9F\x90\xA6", 2, "a"},  // a bird emoji: four bytes
  };
  for (const auto& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(utf8::Length(s), c.length) << c.text;
    utf8::PopBack(s);
    EXPECT_EQ(s, c.withoutLast) << c.text;
  }
}

TEST(Utf8, SanitizeDropsMalformedBytesAndLineBreaks) {
  EXPECT_EQ(utf8::Sanitize("a\xFF"
                           "b"),
            "ab");  // a byte that starts nothing
  EXPECT_EQ(utf8::Sanitize("\xE5\xBC"
                           "c"),
            "c");                             // a sequence cut short
  EXPECT_EQ(utf8::Sanitize("\xC0\xAF"), "");  // an overlong '/'
  EXPECT_EQ(utf8::Sanitize("\xED\xA0\x80"
                           "x"),
            "x");  // a surrogate
  EXPECT_EQ(utf8::Sanitize("李\n四\t", true), "李四");
  EXPECT_EQ(utf8::Sanitize("李\n四", false), "李\n四");
  EXPECT_EQ(utf8::Prefix("张三丰", 2), "张三");
  EXPECT_EQ(utf8::Prefix("ab", 5), "ab");
}

struct DifferenceCase {
  const char* before;
  const char* after;
  size_t erase;
  const char* append;
};

TEST(Utf8, DifferenceIsAnEditAtTheEndInWholeCharacters) {
  const DifferenceCase cases[] = {
      {"", "测试", 0, "测试"},    // an input method's commit
      {"张", "张三", 0, "三"},    // typed on
      {"王小明", "王小", 1, ""},  // one backspace
      {"王小明", "", 3, ""},      // all selected and cut
      {"abc", "aXc", 2, "Xc"},    // a change in the middle erases back to it
      {"张三", "张王", 1, "王"},  // 三 and 王 share their first byte, not the character
      {"李四", "李四", 0, ""},
  };
  for (const auto& c : cases) {
    const utf8::EndEdit edit = utf8::Difference(c.before, c.after);
    EXPECT_EQ(edit.erase, c.erase) << c.before << " -> " << c.after;
    EXPECT_EQ(edit.append, c.append) << c.before << " -> " << c.after;
  }
}

struct FieldTest : ::testing::Test {
  Engine engine{FixedScreen(1080, 1920)};
  PointerDispatcher dispatcher{engine};
  GameObject* canvas = MakeCanvas("Canvas");
  InputField* field = MakeField("Name", 540);
  std::vector<std::string> ended;

  InputField* MakeField(const std::string& name, float y) {
    GameObject* o = MakeImage(name, canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {540, y}, {600, 100}});
    auto* f = o->AddComponent<InputField>();
    f->onEndEdit.AddListener([this, name](const std::string& text) { ended.push_back(name + ":" + text); });
    return f;
  }
  void Tap(Vector2 p) { test::Tap(engine, p); }
  void Type(std::string_view text) {
    engine.input().QueueText(text);
    engine.Step();
  }
  void Press(Key key) { test::Press(engine, key); }
  // Gives the field its text and hint labels and runs a frame; returns the hint's object.
  GameObject* AttachLabels() {
    field->textComponent = test::MakeElement("Text", field->gameObject(), {})->AddComponent<Text>();
    GameObject* hint = test::MakeElement("Hint", field->gameObject(), {});
    field->placeholderComponent = hint->AddComponent<Text>();
    field->placeholder = "请输入姓名";
    engine.Step();
    return hint;
  }
};

TEST_F(FieldTest, TypingNeedsFocusFromAClick) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  Tap({540, 540});
  EXPECT_TRUE(field->isFocused());
  Type("张");
  Type("三");
  EXPECT_EQ(field->text(), "张三");
}

TEST_F(FieldTest, BackspaceRemovesAWholeChineseCharacter) {
  Tap({540, 540});
  Type("王小明");
  Press(Key::Backspace);
  EXPECT_EQ(field->text(), "王小");
  EXPECT_EQ(field->length(), 2u);
  Press(Key::Backspace);
  Press(Key::Backspace);
  Press(Key::Backspace);  // on empty text: nothing to remove
  EXPECT_EQ(field->text(), "");
}

TEST_F(FieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->characterLimit = 18;
  Tap({540, 540});
  Type("11010519491231002");  // 17
  Type("X9");                 // pasted: only the 18th fits
  EXPECT_EQ(field->text(), "11010519491231002X");
  field->characterLimit = 3;
  field->SetText("欧阳娜娜");
  EXPECT_EQ(field->text(), "欧阳娜");
}

TEST_F(FieldTest, PressElsewhereOrReturnEndsTheEdit) {
  InputField* other = MakeField("Id", 1200);
  Tap({540, 540});
  Type("李四");
  Tap({540, 1200});  // focus moves to the other field
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  Type("123");
  Press(Key::Return);
  EXPECT_FALSE(other->isFocused());
  Tap({540, 540});
  Tap({100, 1800});  // nothing there
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"Name:李四", "Id:123", "Name:李四"}));
}

TEST_F(FieldTest, LabelsShowTextOrPlaceholder) {
  GameObject* hintObject = AttachLabels();
  EXPECT_TRUE(hintObject->activeSelf());
  EXPECT_EQ(field->placeholderComponent->text, "请输入姓名");
  field->SetText("赵六");
  EXPECT_EQ(field->textComponent->text, "赵六");
  EXPECT_FALSE(hintObject->activeSelf());
}

TEST_F(FieldTest, TabAndShiftTabMoveThroughTheInteractableFieldsAndWrapRound) {
  InputField* id = MakeField("Id", 900);
  InputField* locked = MakeField("Locked", 1200);
  locked->interactable = false;  // never a stop on the way
  InputField* phone = MakeField("Phone", 1500);
  Tap({540, 540});
  Type("李四");
  Press(Key::Tab);
  EXPECT_TRUE(id->isFocused());  // one field on, not through all of them in one frame
  Press(Key::Tab);
  EXPECT_TRUE(phone->isFocused());
  Press(Key::Tab);
  EXPECT_TRUE(field->isFocused());  // round to the first
  engine.input().QueueKeyDown(Key::Shift);
  Press(Key::Tab);
  EXPECT_TRUE(phone->isFocused());
  Press(Key::Tab);
  EXPECT_TRUE(id->isFocused());
  engine.input().QueueKeyUp(Key::Shift);
  Type("42");
  EXPECT_EQ(id->text(), "42");
  EXPECT_EQ(field->text(), "李四");
  EXPECT_EQ(ended.front(), "Name:李四");  // leaving by Tab ends the edit like a click elsewhere
}

TEST_F(FieldTest, TabInTheOnlyFieldKeepsItAndReturnSubmitsAfterEndingTheEdit) {
  std::vector<std::string> submitted;
  field->onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
  Tap({540, 540});
  Press(Key::Tab);
  EXPECT_TRUE(field->isFocused());
  Type("王五");
  EXPECT_TRUE(submitted.empty());
  Press(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Name:王五"}));
  EXPECT_EQ(submitted, (std::vector<std::string>{"王五"}));
  Press(Key::Return);  // unfocused: nothing more is sent
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(FieldTest, AFocusedFieldShowsABlinkingCaretBeforeItsHintUntilTyping) {
  GameObject* hintObject = AttachLabels();
  EXPECT_TRUE(hintObject->activeSelf());
  Tap({540, 540});
  // Focused and empty, the hint is still there to read, a blank to the right of the caret.
  EXPECT_TRUE(hintObject->activeSelf());
  EXPECT_EQ(field->placeholderComponent->text, " 请输入姓名");
  EXPECT_EQ(field->textComponent->text, InputField::kCaret);
  Type("赵");
  EXPECT_FALSE(hintObject->activeSelf());
  const std::string withCaret = "赵" + std::string(InputField::kCaret);
  EXPECT_EQ(field->textComponent->text, withCaret);
  // Half a blink later the caret is off, then on again; the text itself never holds it.
  const int halfPeriod = static_cast<int>(InputField::kCaretPeriod / 2 / engine.fixedDeltaTime());
  engine.RunFrames(halfPeriod);
  EXPECT_EQ(field->textComponent->text, "赵");
  engine.RunFrames(halfPeriod);
  EXPECT_EQ(field->textComponent->text, withCaret);
  EXPECT_EQ(field->text(), "赵");
  Tap({100, 1800});  // the edit ends: no caret, and the hint stays away while there is text
  EXPECT_EQ(field->textComponent->text, "赵");
  EXPECT_FALSE(hintObject->activeSelf());
  field->SetText("");
  EXPECT_TRUE(hintObject->activeSelf());
}

}  // namespace
}  // namespace engine::ui
