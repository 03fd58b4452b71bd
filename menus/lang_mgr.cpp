/*
 * Turns fixed English labels into the text of the selected language by exact lookup, falling back
 * to the label itself. init copies one constant table into two maps, Chinese and English, and has
 * to run before getWord can translate anything. The language flag is read at each lookup, so a
 * change of isCn affects the next call but not text already handed out.
 */
#include "menus/lang_mgr.h"

#include <array>
#include <utility>

namespace {

// Key -> Chinese text. Keys match exactly, case and punctuation included; "WOOD"
// keeps its English word, and "Level: " (with its blank) maps to a text without one.
constexpr std::array<std::pair<const char*, const char*>, 55> kChinese{{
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
}};

}  // namespace

LangMgr* LangMgr::_instance = nullptr;
bool LangMgr::_hasInit = false;

LangMgr& LangMgr::Instance() {
  // Never deleted: labels may translate until the very end of the process.
  if (!_instance) _instance = new LangMgr();
  return *_instance;
}

void LangMgr::init() {
  if (_hasInit) return;
  _hasInit = true;
  for (const auto& [key, text] : kChinese) cn.emplace(key, text);
  // The English table maps each key to itself, so a hit there returns the same string as a miss.
  for (const auto& [key, text] : kChinese) eng.emplace(key, key);
}

// With isCn set, "WATCH" gives "观看", while "Watch" misses and comes back unchanged.
std::string LangMgr::getWord(const std::string& key) const {
  const auto& table = isCn ? cn : eng;
  const auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

// Empties the one instance in place and does not delete it, so references from Instance() stay
// valid; dropping the guard lets the next init refill the maps.
void LangMgr::ResetForTests() {
  _hasInit = false;
  if (_instance) {
    _instance->cn.clear();
    _instance->eng.clear();
    _instance->isCn = true;
  }
}
