/*
 * Gives the driver its game operations: pressing or typing into an object by its path, reading the
 * game's state and saving a picture. The "state" reply is put together from small helpers, which
 * turn live objects into JSON; a part whose object does not exist now is mostly left out, so
 * readers must expect missing keys. SeedUnderBeak serves both the level readout and the autoplay
 * bot, which keeps the seed marked in the state the same as the one the bot considers.
 */
#include "app/game_driver.h"

#include "app/ads_driver.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/present/screenshot.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/text.h"
#include "frame/main_manager.h"
#include "level/final_screen.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/hud.h"
#include "level/insect.h"
#include "level/level.h"
#include "level/seed.h"
#include "menus/online_manager.h"
#include "menus/skin_manager.h"
#include "menus/skins.h"
#include "modes/chick.h"
#include "modes/feeding.h"
#include "modes/final_screen_infinite.h"
#include "modes/football.h"

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

json Vec(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// A measure that JSON can carry: an infinite distance reads as null.
json Measure(float m) { return std::isfinite(m) ? json(m) : json(nullptr); }

// Takes the hen's position shifted by her correction, the same sum the autoplay bot uses. Without
// a hen it falls back to a default vector, so measures taken from it then say nothing about a
// beak.
engine::Vector3 BeakPoint() {
  Hen* hen = Hen::Instance();
  return hen ? hen->transform().position() + hen->correction : engine::Vector3{};
}

json TracksOf(engine::SkeletonAnimation* body) {
  json tracks = json::object();
  if (!body) return tracks;
  // Looks at tracks 0 to 3 and leaves out those with no animation name. The track number becomes a
  // string because JSON object keys must be strings.
  for (int t = 0; t < 4; ++t) {
    const auto playing = body->Current(t);
    if (!playing.name.empty()) tracks[std::to_string(t)] = std::string(playing.name);
  }
  return tracks;
}

json LevelState(Gameplay& g) {
  json run = {{"levelNumber", g.GetLevelNumber()},
              {"lastLevelUnlocked", g.GetLastLevelUnlocked()},
              {"paused", g.IsPaused()},
              {"triumph", g.IsTriumphSecond()},
              {"timer", g.GetTimer()},
              {"revived", g.IsRevived()},
              {"restartType", static_cast<int>(g.GetRestartType())}};
  Level* level = g.GetCurrentLevel();
  // Between levels only the fields above are sent, so a script should check for "seeds" before
  // reading it.
  if (!level) return run;
  run["timeFor3Stars"] = level->GetTimeFor3Stars();
  run["timeFor2Stars"] = level->GetTimeFor2Stars();
  if (const Hud* hud = g.hud.get()) {
    // What the clock in the corner shows: the stars still on offer and how full the draining one is.
    json clock = {{"stars", hud->currentlyStars}};
    if (hud->star3) clock["star3Fill"] = hud->star3->fillAmount();
    if (hud->star2) clock["star2Fill"] = hud->star2->fillAmount();
    run["starClock"] = std::move(clock);
  }
  run["fruitType"] = static_cast<int>(level->GetFruitType());
  run["seedsLeft"] = level->SeedsLeft();
  run["goodSeedsOnStart"] = level->GoodSeedsOnStart();
  // SeedUnderBeak's limit: a seed whose "measure" is not below this cannot be the target.
  run["seedsWidth"] = level->seedsWidth;
  const engine::Vector3 beak = BeakPoint();
  // Found once before the loop, then compared by pointer, so at most one listed seed object is
  // marked as under the beak.
  Seed* target = SeedUnderBeak(*level);
  json seeds = json::array();
  int index = 0;
  for (const auto& ref : level->GetAllSeeds()) {
    Seed* s = ref.get();
    if (!s) continue;
    // The index counts live references only: if the second of three is null, the third seed gets
    // index 1, not 2. Eaten seeds that still exist are listed too, with their state.
    seeds.push_back({{"index", index++},
                     {"type", static_cast<int>(s->seedType)},
                     {"state", static_cast<int>(s->seedState)},
                     {"position", Vec(s->transform().position())},
                     {"measure", Measure(s->HowIsPointIn(beak))},
                     {"accessible", level->IsSeedAccesible(s)},
                     {"opened", s->IsOpened()},
                     {"underBeak", s == target}});
  }
  run["seeds"] = std::move(seeds);
  if (Insect* insect = level->GetInsect()) {
    // This measure has its own scale: the autoplay bot takes the insect as under the beak when it
    // is below 1, not below seedsWidth.
    run["insect"] = {{"good", insect->IsGood()},
                     {"eaten", insect->eaten},
                     {"position", Vec(insect->transform().position())},
                     {"measure", Measure(insect->HowIsPointIn(beak))}};
  }
  return run;
}

json FeedingState(const Feeding& f) {
  json chicks = json::array();
  for (const auto& ref : f.GetChicks()) {
    const Chick* c = ref.get();
    if (!c) continue;
    chicks.push_back({{"fed", !c->IsActive()},
                      {"position", Vec(c->transform().position())},
                      {"size", c->size},
                      {"skin", c->GetSkinName()}});
  }
  int flying = 0;
  // The bullet list can include the grain still waiting in the cannon, which is not in flight:
  // three live bullets with one of them waiting give 2. Null references are skipped.
  for (const auto& b : f.GetBullets()) flying += b && b.get() != f.GetWaitingBullet() ? 1 : 0;
  // "level" is sent as the game holds it, while the feeding bot adds 1 to the same value for its
  // report.
  json state = {{"score", f.GetScore()},
                {"combo", f.GetComboLevel()},
                {"level", f.GetCurrentLevel()},
                {"paused", f.IsPaused()},
                {"over", f.IsFailed()},
                {"cannonAngle", f.GetCanonAngle()},
                {"cannonVelocity", f.GetCanonVelocity()},
                {"grainsInFlight", flying},
                {"chicks", std::move(chicks)}};
  const FinalScreenInfinite* result = f.finalScreen.get();
  // The screen object can exist while hidden, so its result is sent only while it shows.
  if (result && result->gameObject()->activeInHierarchy()) {
    state["result"] = {{"header", result->header ? result->header->text : ""},
                       {"score", result->score},
                       {"skins", result->skinNames}};
  }
  return state;
}

// The end screen while it is open: its kind, its title lines and the stars lit on it now (a
// star lights as its appear animation starts).
json EndScreenState(const FinalScreen& screen) {
  // A missing or hidden line reads as null, which keeps it apart from a visible line with empty
  // text.
  auto textOf = [](const engine::Ref<engine::ui::Text>& t) {
    return t && t->gameObject()->activeInHierarchy() ? json(t->text) : json(nullptr);
  };
  int lit = 0;
  for (const auto& star : screen.stars) {
    const std::string_view name = star ? star->Current(0).name : std::string_view();
    // A missing star has an empty name and so is not counted. Stars playing "white", "appear" and
    // something else give 2.
    lit += name == "white" || name == "appear" ? 1 : 0;
  }
  // The screen has separate texts for both outcomes, so this flag chooses which pair is read.
  const bool failed = screen.isFailScreen;
  return {{"failed", failed},
          {"title", textOf(failed ? screen.levelFailed : screen.levelCompleted)},
          {"subtitle", textOf(failed ? screen.failed : screen.completed)},
          {"stars", lit}};
}

json ActivePanels(engine::Engine& engine) {
  json panels = json::array();
  engine::GameObject* canvas = engine.FindByPath("Canvas");
  if (!canvas) return panels;
  const engine::Transform& t = canvas->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    engine::GameObject* child = t.GetChild(i)->gameObject();
    // Only direct children of the canvas are looked at; a panel nested deeper does not appear in
    // the list.
    if (child->activeInHierarchy()) panels.push_back(child->name());
  }
  return panels;
}

json FootballReadout(const Football& f) {
  // Enum values go out as plain numbers, here as for seeds and fruits, so reordering an enum
  // changes what scripts read.
  return {{"state", static_cast<int>(f.GetState())},
          {"score", f.GetScore()},
          {"stake", f.GetStakeScore()},
          {"kick", f.GetKickNumber()},
          {"side", f.GetKickSide()},
          {"target", Vec(f.GetTarget())},
          {"ballPosition", Vec(f.GetBallPosition())},
          {"ballVelocity", Vec(f.GetBallVelocity())},
          {"balance",
           {{"position", f.GetBalancePosition()},
            {"velocity", f.GetBalanceVelocity()},
            {"lean", f.GetBirdLean()},
            {"timer", f.GetBalanceTimer()}}}};
}

json HudTexts(engine::Engine& engine) {
  json texts = json::object();
  engine::GameObject* hud = engine.FindByPath("Canvas/Hud", false);
  if (!hud) return texts;
  for (auto* text : hud->GetComponentsInChildren<engine::ui::Text>())
    texts[text->gameObject()->Path()] = text->text;
  return texts;
}

// The server clock and the daily prize; with the prize panel open, which of its parts show
// and what its counters read.
json OnlineState(engine::Engine& engine, const OnlineManager& online) {
  json state = {{"timeKnown", online.IsTimeKnown()},
                {"serverTime", online.GetServerTime()},
                {"timeTillBonus", online.GetTimeTillBonus()},
                {"rewardSize", online.GetRewardSize()}};
  engine::GameObject* panel = engine.FindByPath("Canvas/DailyBonus", false);
  // Without the panel the clock and prize figures still go out, just without "dailyBonus".
  if (!panel) return state;
  json shown = json::array();
  const engine::Transform& t = panel->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    engine::GameObject* child = t.GetChild(i)->gameObject();
    if (child->activeSelf()) shown.push_back(child->name());
  }
  json texts = json::object();
  for (auto* text : panel->GetComponentsInChildren<engine::ui::Text>())
    texts[text->gameObject()->Path()] = text->text;
  state["dailyBonus"] = {{"shown", std::move(shown)}, {"texts", std::move(texts)}};
  return state;
}

}  // namespace

// A default canvas with its aspect limit set to the phone portrait shape. The screenshot operation
// uses it whatever picture size is asked.
engine::CanvasDef GameCanvasDef() {
  engine::CanvasDef def;
  def.maxAspect = engine::kPhonePortraitAspect;
  return def;
}

// Picks the seed with the smallest measure from the beak, or null when none is close enough. With
// seedsWidth 10 and measures 12, 7 and 4, the first is refused, the second taken, then the third
// replaces it. On a tie the earlier seed stays, and an infinite measure never passes.
Seed* SeedUnderBeak(Level& level) {
  const engine::Vector3 beak = BeakPoint();
  Seed* best = nullptr;
  float bestMeasure = level.seedsWidth;
  for (const auto& ref : level.GetAllSeeds()) {
    Seed* s = ref.get();
    // Eaten and respawning seeds must be passed over before measuring, or one nearer the beak
    // would hide a seed that can still be pecked.
    if (!s || s->seedState == Seed::SeedState::Eaten || s->seedState == Seed::SeedState::Respawn) continue;
    if (!level.IsSeedAccesible(s)) continue;
    const float m = s->HowIsPointIn(beak);
    if (m < bestMeasure) {
      bestMeasure = m;
      best = s;
    }
  }
  return best;
}

// The handlers stored in the driver keep a reference to the engine, so it must live as long as
// they can be called.
void AddGameOperations(Driver& driver, engine::Engine& engine) {
  driver.AddOperation("click", [&engine](const json& rq, json& rp) -> std::string {
    const std::string path = rq.value("path", "");
    engine::GameObject* target = engine.FindByPath(path, false);
    if (!target) return "no active object at \"" + path + "\"";
    // Goes to the object itself rather than a point on the screen, unlike "tap". No frame is run,
    // so changes that need one show only after a step.
    if (!engine::ui::PointerDispatcher::Click(target)) return "\"" + path + "\" does not take a press";
    rp["frame"] = engine.frameCount();
    return {};
  });
  driver.AddOperation("type", [&engine](const json& rq, json&) -> std::string {
    const std::string path = rq.value("path", "");
    engine::GameObject* target = engine.FindByPath(path, false);
    auto* field = target ? target->GetComponent<engine::ui::InputField>() : nullptr;
    if (!field) return "no active input field at \"" + path + "\"";
    // The field is activated before the text goes in. If "text" is not a string, value() throws
    // after this, so the request fails with the activation already done.
    field->ActivateInputField();
    field->Insert(rq.value("text", ""));
    return {};
  });
  // Text as the keyboard sends it: it goes to whichever field has focus (or nowhere).
  driver.AddOperation("text", [&engine](const json& rq, json& rp) -> std::string {
    if (!rq.contains("text") || !rq["text"].is_string()) return "text needs a \"text\" string";
    engine.input().QueueText(rq["text"].get<std::string>());
    // Runs one frame so that the queued text is handed out before the reply.
    engine.Step();
    rp["frame"] = engine.frameCount();
    return {};
  });
  driver.AddOperation("state", [&engine](const json&, json& rp) -> std::string {
    rp["scene"] = engine.activeSceneName();
    const engine::ui::InputField* focused = engine::ui::InputField::focused();
    rp["focus"] = focused != nullptr ? json(focused->gameObject()->Path()) : json(nullptr);
    rp["frame"] = engine.frameCount();
    rp["time"] = engine.time();
    rp["timeScale"] = engine.timeScale();
    rp["panels"] = ActivePanels(engine);
    if (MainManager* main = MainManager::GetInstance()) rp["coins"] = main->GetCoins();
    // What the next scene will be told it was opened for (0 none, 1 skins, 2 a level, 3 the
    // level list, 4 feeding, 5 football), read without taking it: set from the scene change
    // until the new scene starts.
    rp["restartType"] = static_cast<int>(MainManager::PendingRestartType());
    if (Gameplay* g = Gameplay::Instance()) {
      rp["level"] = LevelState(*g);
      std::string stars;
      // One digit a level, with the position as the level index: "32..." means three stars on
      // level 0 and two on level 1.
      for (int i = 0; i < Gameplay::levelsCount; ++i) stars += static_cast<char>('0' + g->GetStarsOnLevel(i));
      rp["stars"] = stars;
      // The autoplay bot does not peck while fireCounter is above 0, so a script can watch it for
      // the same purpose.
      rp["effects"] = {{"freezeTimer", g->GetFreezeTimer()}, {"fireCounter", g->GetFireCounter()}};
      if (const FinalScreen* screen = g->finalScreen.get();
          screen && screen->gameObject()->activeInHierarchy())
        rp["endScreen"] = EndScreenState(*screen);
    }
    if (Hen* hen = Hen::Instance()) {
      engine::SkeletonAnimation* body = hen->GetComponentInChildren<engine::SkeletonAnimation>(true);
      rp["bird"] = {{"position", Vec(hen->transform().position())}, {"tracks", TracksOf(body)}};
      // The skin is read only from a valid body; without a body "tracks" is an empty object and
      // "skin" is absent.
      if (body && body->valid()) rp["bird"]["skin"] = body->skeleton().SkinName();
    }
    if (Football* football = Football::Instance()) rp["football"] = FootballReadout(*football);
    rp["hud"] = HudTexts(engine);
    if (const SkinManager* skins = SkinManager::GetInstance()) rp["skin"] = skins->GetCurrentSkin();
    if (engine::GameObject* list = engine.FindByPath("Canvas/Skins", false)) {
      if (const Skins* s = list->GetComponent<Skins>())
        rp["skins"] = {{"scroll", s->GetScrollPosition()},
                       {"minScroll", s->GetMinScroll()},
                       {"maxScroll", s->maxScroll},
                       {"presenting", s->IsPresenting()}};
    }
    rp["ads"] = AdsState();
    if (OnlineManager* online = OnlineManager::GetInstance()) rp["online"] = OnlineState(engine, *online);
    if (const Feeding* feeding = Feeding::Instance()) rp["feeding"] = FeedingState(*feeding);
    return {};
  });
  // Adds "host", so one call to this function registers the advertising operation as well.
  AddAdsOperations(driver);
  driver.AddOperation("screenshot", [&engine](const json& rq, json& rp) -> std::string {
    const std::string path = rq.value("path", "");
    if (path.empty()) return "screenshot needs a \"path\"";
    // Each side falls back to the current screen on its own: giving only "width" keeps the
    // screen's height. The limits below apply to the defaults too.
    const int w = rq.value("width", engine.screenWidth()), h = rq.value("height", engine.screenHeight());
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return "screenshot size must be 16 to 8192 pixels a side";
    if (!engine::SaveScreenshot(engine, w, h, path, GameCanvasDef())) return "could not write " + path;
    rp["path"] = path;
    return {};
  });
}
