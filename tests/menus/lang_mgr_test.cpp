/*
 * Checks the word lookup behind the translated interface, then the component that applies it to
 * labels. The first tests fill the shared LangMgr with init and read it through getWord, which
 * picks a table by isCn and hands back the key itself when there is no entry. The later ones build
 * labels in a small engine and step it, since a label is translated when it starts. Order matters
 * throughout: init has to run before the frame in which a label starts.
 */
#include "menus/lang_mgr.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "menus/text_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The whole vocabulary, as the interface must show it.
const std::vector<std::pair<std::string, std::string>> kExpected = {
    {"COME BACK EVERY DAY TO GET PRIZES", "记得每天回来获取奖励"},
    {"TAP TO EAT", "点击吃食物"},
    {"GET", "获取"},
    {"TIME REMAINING", "剩余时间"},
    {"DAILY PRIZE", "日常奖励"},
    {"PLAY", "开始游戏"},
    {"LEVEL", "关卡"},
    {"LEVELS", "关卡"},
    {"BEGINNER", "新手"},
    {"HOME", "主菜单"},
    {"TAP TO CONTINUE", "点击继续"},
    {"EASY", "简单"},
    {"COMPLETED", "成功过关"},
    {"COMPLETED!", "成功过关！"},
    {"SETTINGS", "设置"},
    {"MEDIUM", "普通"},
    {"HARD", "困难"},
    {"EXPERT", "大师"},
    {"FAIRY TALE", "神话"},
    {"FANTASTIC", "好极了"},
    {"CONNECTION...", "继续..."},
    {"EXTRAORDINARY", "卓越不凡"},
    {"UNBELIEVABLE", "不可思议"},
    {"AMAZING", "令人震惊"},
    {"SUPERB", "棒极了"},
    {"ULTRA", "极端"},
    {"MIND-BLOWING", "令人兴奋"},
    {"FAILED", "失败"},
    {"TAP TO RESTART", "点击重新开始"},
    {"MISSION FAILED", "任务失败"},
    {"MY BIRDS", "我的皮肤"},
    {"WATCH", "观看"},
    {"PIGEON", "囧鸽"},
    {"CHICK", "小鸟"},
    {"RED", "雷达"},
    {"CHICKEN", "鸡哥哥"},
    {"WOOD", "WOOD"},
    {"FRUTTY", "杰克"},
    {"SPARROW", "小家雀"},
    {"PARROT", "鹦鹉"},
    {"PEACOCK", "孔雀"},
    {"CROW", "乌鸦"},
    {"SEAGULL", "海鸥"},
    {"TROPICAL", "咕噜噜"},
    {"GREEN PARROT", "绿鹦鹉"},
    {"SOLAN", "塘鹅"},
    {"PINK PIGEON", "粉红信鸽"},
    {"KIWI", "无翼鸟"},
    {"JAZZY", "爵士"},
    {"RAINBOW", "彩虹"},
    {"SHOTGUN", "霰弹枪"},
    {"PISTOL", "手枪"},
    {"RIFLE", "步枪"},
    {"KNIFE", "小刀"},
    {"Level: ", "关卡"},
};

// Each test starts from a process that has not filled the tables yet.
struct LangTest : ::testing::Test {
  // LangMgr is one shared instance, so entries filled or edited by one test would otherwise reach
  // the next.
  void SetUp() override { LangMgr::ResetForTests(); }
  void TearDown() override { LangMgr::ResetForTests(); }
};

TEST_F(LangTest, EveryKeyMapsToItsChineseTextByteForByte) {
  LangMgr& lang = LangMgr::Instance();
  lang.init();
  // The sizes back up the loop below: getWord returns an unknown key unchanged, so a missing WOOD,
  // whose text is WOOD, would pass there unnoticed. A word added to the tables needs a row in
  // kExpected and a new count here.
  ASSERT_EQ(kExpected.size(), 55u);
  EXPECT_EQ(lang.cn.size(), 55u);
  EXPECT_EQ(lang.eng.size(), 55u);
  for (const auto& [key, text] : kExpected) {
    EXPECT_EQ(lang.getWord(key), text) << key;
    EXPECT_EQ(lang.eng.at(key), key);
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
  lang.cn["PLAY"] = "changed";  // would be overwritten if init filled again
  lang.init();
  // PLAY was already a key, so the assignment replaced its text and the count stays at 55.
  EXPECT_EQ(lang.cn.size(), 55u);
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
