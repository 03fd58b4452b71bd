#include "menus/lang_mgr.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "menus/text_translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Each test starts from a process that has not filled the tables yet.
struct LangTest : ::testing::Test {
  // LangMgr is one shared instance, so entries filled or edited by one test would otherwise reach
  // the next.
  void SetUp() override { LangMgr::ResetForTests(); }
  void TearDown() override { LangMgr::ResetForTests(); }
};

// What the tables promise whatever their rows: both know the same keys, English shows the
// key itself, and a Chinese entry is never empty and, where it differs from its key, is
// not plain ASCII (a key copied into the wrong column would read as English).
TEST_F(LangTest, BothTablesKnowTheSameKeysAndChineseIsNeverLeftEnglish) {
  LangMgr& lang = LangMgr::Instance();
  lang.init();
  ASSERT_FALSE(lang.cn.empty());
  EXPECT_EQ(lang.cn.size(), lang.eng.size());
  for (const auto& [key, text] : lang.cn) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(lang.eng.count(key));
    EXPECT_EQ(lang.eng.at(key), key);
    EXPECT_FALSE(text.empty());
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (text != key) {
      EXPECT_FALSE(ascii) << text;
    }
    EXPECT_EQ(lang.getWord(key), text);
  }
}

TEST_F(LangTest, LevelPrefixAndLookAlikeKeys) {
  LangMgr& lang = LangMgr::Instance();
  lang.init();
  const std::pair<const char*, const char*> cases[] = {
      {"Level: ", "关卡"},
      {"LEVEL", "关卡"},
      {"LEVELS", "关卡"},
      {"COMPLETED", "成功过关"},
      {"COMPLETED!", "成功过关！"},
      {"WOOD", "WOOD"},
      // Not keys: shown unchanged.
      {"Level:", "Level:"},
      {"Level:  ", "Level:  "},
      {"PLAY ", "PLAY "},
      {"play", "play"},
      {"", ""},
  };
  // Keys match exactly, with case, blanks and punctuation counting: "Level: " gives 关卡, while the
  // same word without its blank or with a second one comes back as it was.
  for (const auto& [key, text] : cases) EXPECT_EQ(lang.getWord(key), text) << '"' << key << '"';
}

TEST_F(LangTest, BeforeInitEveryKeyIsShownAsItIs) {
  LangMgr& lang = LangMgr::Instance();
  EXPECT_TRUE(lang.cn.empty());
  EXPECT_TRUE(lang.eng.empty());
  EXPECT_EQ(lang.getWord("PLAY"), "PLAY");
  EXPECT_EQ(lang.getWord("Level: "), "Level: ");
}

TEST_F(LangTest, SecondInitChangesNothing) {
  LangMgr& lang = LangMgr::Instance();
  lang.init();
  const size_t entries = lang.cn.size();
  lang.cn["PLAY"] = "changed";  // would be overwritten if init filled again
  lang.init();
  EXPECT_EQ(lang.cn.size(), entries);
  EXPECT_EQ(lang.getWord("PLAY"), "changed");
  EXPECT_EQ(&LangMgr::Instance(), &lang);
}

TEST_F(LangTest, EnglishTableShowsTheKeys) {
  LangMgr& lang = LangMgr::Instance();
  lang.init();
  // The switch takes effect on the next lookup, with no second init.
  lang.isCn = false;
  EXPECT_EQ(lang.getWord("MY BIRDS"), "MY BIRDS");
  EXPECT_EQ(lang.getWord("Level: "), "Level: ");
}

struct TranslateTest : LangTest {
  engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  // A name before :: is looked up only among namespaces and types, so engine::ui still means the
  // namespace although this member is also called engine.
  engine::Engine engine{Options()};

  // Puts both components on one object; nothing is translated until the next Step, so a test can
  // create several labels first.
  engine::ui::Text* Label(const std::string& text, const std::string& key) {
    engine::GameObject* o = engine::GameObject::Create("Label");
    auto* label = o->AddComponent<engine::ui::Text>([&](engine::ui::Text& t) { t.text = text; });
    o->AddComponent<TextTranslate>([&](TextTranslate& t) { t.str = key; });
    return label;
  }
};

TEST_F(TranslateTest, LabelsAreTranslatedOnceWhenTheyStart) {
  LangMgr::Instance().init();
  engine::LogCapture capture;
  engine::ui::Text* fromKey = Label("", "DAILY PRIZE");
  engine::ui::Text* ownText = Label("PLAY", "HOME");  // its own text wins over str
  engine::ui::Text* notAKey = Label("", "Free worms");
  engine::ui::Text* ownNotAKey = Label("Score", "");
  engine.Step();
  EXPECT_EQ(fromKey->text, "日常奖励");
  EXPECT_EQ(ownText->text, "开始游戏");
  EXPECT_EQ(notAKey->text, "Free worms");
  EXPECT_EQ(ownNotAKey->text, "Score");
  EXPECT_EQ(ownText->gameObject()->GetComponent<TextTranslate>()->text.get(), ownText);
  // A label that had its own text reports the change at error level: old, two blanks, new.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "PLAY  开始游戏"));
  // The report depends on the label having had its own text, not on a change: Score is no key,
  // stays the same and is still logged.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Score  Score"));
  EXPECT_FALSE(capture.AnyLineHas("日常奖励"));
  // Text set later by code is not translated again.
  ownText->text = "HOME";
  // HOME is a key, so a second translation would turn it into 主菜单.
  engine.Step();
  EXPECT_EQ(ownText->text, "HOME");
}

TEST_F(TranslateTest, LabelStartingBeforeInitKeepsItsKey) {
  engine::ui::Text* label = Label("", "TAP TO CONTINUE");
  // The label starts here against empty tables and gets its key as text; filling them afterwards
  // does not bring it back for another try.
  engine.Step();
  LangMgr::Instance().init();
  engine.Step();
  EXPECT_EQ(label->text, "TAP TO CONTINUE");
}

TEST_F(TranslateTest, WithoutALabelNothingHappens) {
  engine::LogCapture capture;
  engine::GameObject* o = engine::GameObject::Create("Bare");
  o->AddComponent<TextTranslate>([](TextTranslate& t) { t.str = "PLAY"; });
  engine.Step();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "TextTranslate on Bare has no text label; nothing translated"));
}

}  // namespace
