#include "content/scenes/identity_scene.h"

#include "content/art/sprite_names.h"
#include "content/scenes/ui_kit.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "publisher/ads_manager_info.h"
#include "publisher/id_verificantion.h"
#include "publisher/timer_manager.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;
namespace ui = engine::ui;

using art::kButtonWide;
using art::kPanel;

constexpr engine::Color kInk{0.20f, 0.16f, 0.12f, 1};
constexpr engine::Color kHint{0.55f, 0.50f, 0.45f, 1};
constexpr engine::Color kError{0.85f, 0.15f, 0.12f, 1};
constexpr engine::Color kDim{0, 0, 0, 0.6f};

// Boards reach 0.9 of the reference width; the canvas keeps its width on every screen, so they
// sit centred with more room above and below on tall (> 2:1) screens.
constexpr float kBoardWidth = 960;

// Centred on its parent's centre, `position` from it.
GameObject* Centred(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                    bool active = true) {
  return Element(name, parent, At(kCentre, position, size), active);
}

GameObject* FullScreen(const char* name, GameObject* parent, std::string_view sprite, engine::Color color,
                       bool active = true) {
  GameObject* o = Element(name, parent, Stretch(), active);
  AddImage(o, sprite, color);
  return o;
}

GameObject* Panel(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                  std::string_view sprite, bool active = true) {
  GameObject* o = Centred(name, parent, position, size, active);
  AddImage(o, sprite);
  return o;
}

// A label with its own fixed text (these boards are never translated).
ui::Text* Label(const char* name, GameObject* parent, Vector2 position, Vector2 size, std::string text,
                int fontSize, engine::Color color, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter,
                bool active = true) {
  GameObject* o = Centred(name, parent, position, size, active);
  return o->AddComponent<ui::Text>([&](ui::Text& t) {
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.raycastTarget = false;
  });
}

ui::Button* WideButton(const char* name, GameObject* parent, Vector2 position, const char* caption) {
  GameObject* o = Panel(name, parent, position, {560, 150}, kButtonWide);
  Label("Text", o, {0, 0}, {520, 130}, caption, 56, kLight);
  return o->AddComponent<ui::Button>();
}

// The word with a word joiner (U+2060) between its characters: a line never breaks inside it.
std::string Whole(std::string_view word) {
  constexpr std::string_view kJoiner = "\xE2\x81\xA0";
  std::string out;
  for (size_t at = 0; at < word.size();) {
    size_t next = at + 1;
    while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
    if (at > 0) out += kJoiner;
    out += word.substr(at, next - at);
    at = next;
  }
  return out;
}

// The text with every occurrence of the words kept whole (longer words first, so a shorter one
// inside a longer one is already joined).
std::string KeepWhole(std::string text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    const std::string joined = Whole(word);
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + joined.size()))
      text.replace(at, word.size(), joined);
  }
  return text;
}

// A field with its frame, its text and the hint shown while it is empty; the frame turns to the
// focused look while the field takes the typing.
ui::InputField* Field(const char* name, GameObject* parent, Vector2 position, const char* hint,
                      size_t limit) {
  GameObject* o = Panel(name, parent, position, {820, 130}, art::kTextField);
  ui::Image* frame = o->GetComponent<ui::Image>();
  ui::Text* text = Label("Text", o, {0, 0}, {760, 110}, "", 48, kInk, ui::TextAnchor::MiddleLeft);
  ui::Text* placeholder =
      Label("Placeholder", o, {0, 0}, {760, 110}, hint, 48, kHint, ui::TextAnchor::MiddleLeft);
  return o->AddComponent<ui::InputField>([&](ui::InputField& f) {
    f.placeholder = hint;
    f.characterLimit = limit;
    f.textComponent = text;
    f.placeholderComponent = placeholder;
    f.frameImage = frame;
    f.focusedSprite = std::string(art::kTextFieldFocused);
    f.sensitive = true;  // both fields hold identity data
  });
}

struct Board {
  GameObject* board;
  GameObject* panel;
  ui::Text* body;
};

// The sky of the splash and the start screen.
constexpr engine::Color kSky{0.53f, 0.77f, 0.91f, 1};

// A hidden full-screen board over the limits' canvas: a dimmed backdrop that takes every press, a
// panel, a title and a body text. A board that ends play (`ownSky`) brings its own sky under the
// dim: it first shows while the identity scene has handed over and nothing is drawn behind it, and
// would stand on black there and on the game a moment later.
Board MakeBoard(const char* name, GameObject* parent, const char* title, const std::string& body,
                bool ownSky = false) {
  GameObject* board = FullScreen(name, parent, ownSky ? "" : art::kShade, ownSky ? kSky : kDim, false);
  if (ownSky) FullScreen("Dim", board, art::kShade, kDim);
  GameObject* panel = Panel("Panel", board, {0, 0}, {kBoardWidth, 1100}, kPanel);
  Label("Title", panel, {0, 430}, {860, 120}, title, 64, kInk);
  ui::Text* text = Label("Body", panel, {0, 60}, {840, 560}, body, 42, kInk, ui::TextAnchor::UpperLeft);
  return {board, panel, text};
}

constexpr const char* kHealthNotice =
    "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。\n合理安排时间，"
    "享受健康生活。";
constexpr const char* kCurfewText =
    "您目前为未成年人账号，已被纳入防沉迷系统。根据国家新闻出版署《关于进一步严格管理切实防止未成年人沉迷网络"
    "游戏的"
    "通知》，仅每周五、周六、周日和法定节假日每日20时至21时提供1小时网络游戏服务。当前时段无法进入游戏。";
constexpr const char* kOverTimeText = "您今日的游戏时间已用完，请合理安排时间，享受健康生活。";

void BuildTimerManager() {
  GameObject* root = GameObject::Create("TimerManager");
  root->AddComponent<ui::Canvas>()->SetSortingOrder(100);  // the boards cover the game under them
  root->AddComponent<ui::CanvasScaler>();

  // The boards' long texts break between words: a number stays with its unit, a term whole.
  const Board curfew =
      MakeBoard("CurfewBoard", root, "健康游戏提示",
                KeepWhole(kCurfewText, {"防沉迷系统", "国家新闻出版署", "进一步", "严格管理", "切实防止",
                                        "未成年人", "网络游戏", "法定节假日", "20时", "21时", "1小时",
                                        "当前时段", "进入游戏", "账号"}),
                true);
  ui::Button* curfewQuit = WideButton("Quit", curfew.panel, {0, -400}, "退出游戏");
  const Board overTime =
      MakeBoard("OverTimeBoard", root, "健康游戏提示",
                KeepWhole(kOverTimeText, {"游戏时间", "合理安排", "享受", "健康生活"}), true);
  ui::Button* overTimeQuit = WideButton("Quit", overTime.panel, {0, -400}, "退出游戏");
  // The tip: the rule text in the body, the holiday allowance under it, the minutes left below.
  const Board tip = MakeBoard("TimeTip", root, "健康游戏提示", "");
  auto* tipBody = tip.body->GetComponent<ui::RectTransform>();
  tipBody->SetAnchoredPosition({0, 210});
  tipBody->SetSizeDelta({840, 300});
  ui::Text* burangwan =
      Label("Burangwan", tip.panel, {0, -60}, {840, 240}, "", 34, kInk, ui::TextAnchor::UpperLeft);
  ui::Text* tipLabel = Label("TipLabel", tip.panel, {0, -250}, {840, 80}, "", 52, kError);
  ui::Button* tipClose = WideButton("Close", tip.panel, {0, -430}, "知道了");
  // The tip lies over whatever screen is playing; the back key answers the tip first.
  tipClose->gameObject()->AddComponent<ui::BackKey>();

  auto* timers = root->AddComponent<TimerManager>([&](TimerManager& m) {
    m.CurfewBoard = curfew.board;
    m.OverTimeBoard = overTime.board;
    m.TimeTip = tip.board;
    m.TipLabel = tipLabel;
    m.Tishi = tip.body;
    m.burangwan = burangwan;
  });
  engine::Ref<TimerManager> ref(timers);
  auto quit = [ref] {
    if (ref) ref->MandatoryOffline();
  };
  curfewQuit->onClick.AddListener(quit);
  overTimeQuit->onClick.AddListener(quit);
  tipClose->onClick.AddListener([ref] {
    if (ref) ref->HideTimeTip();
  });
}

void BuildForm() {
  GameObject* root = GameObject::Create("IDVerificantion");
  root->AddComponent<ui::Canvas>();
  root->AddComponent<ui::CanvasScaler>();

  GameObject* screen = FullScreen("Screen", root, art::kShade, engine::Color{0.93f, 0.87f, 0.74f, 1});
  GameObject* form = Panel("Form", screen, {0, 60}, {kBoardWidth, 1240}, kPanel);
  Label("Title", form, {0, 520}, {860, 110}, "实名认证", 72, kInk);
  Label("Intro", form, {0, 370}, {840, 160},
        "根据国家相关规定，游戏用户需使用" + Whole("有效身份证件") + "进行" + Whole("实名认证") + "。", 40,
        kInk);
  Label("NameCaption", form, {0, 230}, {820, 70}, "姓名", 44, kInk, ui::TextAnchor::MiddleLeft);
  // Limits keep the request short; they are above what any check needs, so a number that is too
  // long still reaches the length check instead of being cut to a valid-looking 18. The number's
  // 24 digits (and the caret) still fit the field on one line.
  ui::InputField* name = Field("NameInput", form, {0, 140}, "请输入身份证上的姓名", 32);
  Label("IdCaption", form, {0, 10}, {820, 70}, "身份证号", 44, kInk, ui::TextAnchor::MiddleLeft);
  ui::InputField* id = Field("IdInput", form, {0, -80}, "请输入18位身份证号", 24);
  ui::Text* error =
      Label("ErrorTxt", form, {0, -200}, {840, 80}, "", 40, kError, ui::TextAnchor::MiddleCenter, false);
  ui::Button* confirm = WideButton("Confirm", form, {0, -380}, "确认");
  Label("Privacy", form, {0, -540}, {840, 100},
        "您的信息仅用于" + Whole("实名认证") + "，不会用于" + Whole("其他用途") + "。", 32, kHint);

  GameObject* timeTip = Panel("TimeTip", root, {0, 0}, {kBoardWidth, 700}, kPanel, false);
  ui::Text* tipLabel = Label("TipLabel", timeTip, {0, 150}, {840, 120}, "", 48, kInk);
  ui::Text* tishiq = Label("Tishiq", timeTip, {0, -80}, {840, 300}, "", 40, kInk);

  // Opaque and plain: the form behind it must not show through the text.
  GameObject* notice = FullScreen("JKGG", root, "", engine::Color{0.98f, 0.96f, 0.90f, 1});
  Label("Title", notice, {0, 300}, {kBoardWidth, 120}, "健康游戏忠告", 72, kInk);
  Label("Text", notice, {0, 0}, {kBoardWidth, 400}, kHealthNotice, 48, kInk);

  auto* verification = root->AddComponent<IDVerificantion>([&](IDVerificantion& v) {
    v.nameInput = name;
    v.idInput = id;
    v.errorTxt = error;
    v.waitingColor = kInk;
    v.JKGG = notice;
    v.TimeTip = timeTip;
    v.TipLabel = tipLabel;
    v.Tishiq = tishiq;
    v.screen = screen;
  });
  engine::Ref<IDVerificantion> ref(verification);
  auto submit = [ref] {
    if (ref) ref->confirmOnClick();
  };
  confirm->onClick.AddListener(submit);
  // Return in either field sends the form, as the button does.
  name->onSubmit.AddListener([submit](const std::string&) { submit(); });
  id->onSubmit.AddListener([submit](const std::string&) { submit(); });
}

}  // namespace

void BuildIdentityScene() {
  AdsManagerInfo::Ensure();
  // The limits' manager first: the form hands over to it.
  BuildTimerManager();
  BuildForm();
}
