/*
 * Fills the result panel from one Init call, then waits for a button. Init keeps the score and
 * skin names because SharePhoto hands them on later, and shows the bird group that matches the
 * number of names. It ends by starting a coroutine that holds the buttons back while they fade in.
 * Restart, Home and Skins differ only in the restart type they pass to Feeding, whereas SharePhoto
 * opens the photo panel without asking for a restart.
 */
#include "modes/final_screen_infinite.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/main_manager.h"
#include "menus/photo_lab.h"
#include "menus/skins.h"
#include "modes/feeding.h"

#include <algorithm>

namespace {

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void LeaveFor(RestartType restartType, const engine::Ref<engine::AudioSource>& click) {
  if (click) click->Play();
  if (Feeding* feeding = Feeding::Instance()) feeding->Restart(restartType);
}

}  // namespace

// The result is an index into birdHolders: 2 chicks give 1, the entry with two figures, and 9 are
// cut to 6 and give 5.
int32_t FinalScreenInfinite::GroupFor(size_t count) {
  if (count == 0) return -1;
  return static_cast<int32_t>(std::min<size_t>(count, kGroups)) - 1;
}

std::string FinalScreenInfinite::ShareText(int32_t value) {
  return "Hey! I earned " + std::to_string(value) + " in feeding mode in Cooravel!";
}

void FinalScreenInfinite::Init(bool isRecord, int32_t scoreBefore, int32_t currentScore,
                               std::vector<std::string> currentSkinNames) {
  score = currentScore;
  skinNames = std::move(currentSkinNames);
  SetShown(backWinner, isRecord);
  SetShown(restartWinner, isRecord);
  SetShown(backLoser, !isRecord);
  SetShown(restartLoser, !isRecord);

  if (isRecord) {
    if (header) header->text = "NEW RECORD";
    if (shine) {
      shine->gameObject()->SetActive(true);
      shine->ResetSkeleton();
      shine->SetAnimation(0, "appear", false);
    }
    if (shineSound) shineSound->Play();
  } else {
    if (header) header->text = "BEST: " + std::to_string(scoreBefore);
    if (shine) shine->gameObject()->SetActive(false);
  }
  if (header) header->color = isRecord ? headerOnRecord : engine::Color::white();
  if (scoreText) {
    scoreText->text = std::to_string(score);
    // Dark on the record's light rays, light on the other's dark panel: either way it reads.
    scoreText->color = isRecord ? engine::Color::black() : engine::Color::white();
  }

  const int32_t group = GroupFor(skinNames.size());
  if (skinNames.size() > static_cast<size_t>(kGroups)) {
    engine::Log::Warning("the feeding result shows six of its " + std::to_string(skinNames.size()) +
                         " chicks");
  }
  // With no chicks the group is -1, which equals no index, so every holder is switched off.
  for (size_t g = 0; g < birdHolders.size(); ++g) SetShown(birdHolders[g], static_cast<int32_t>(g) == group);
  // The upper bound is exclusive, so k is 1 or 2. It is drawn once, before the loop, so the whole
  // group plays the same animation.
  const int32_t k = engine::Random::Range(1, 3);
  const std::string animation = (isRecord ? "small_dance" : "small_fail") + std::to_string(k);
  if (group >= 0 && static_cast<size_t>(group) < birdHolders.size() &&
      birdHolders[static_cast<size_t>(group)]) {
    const auto figures =
        birdHolders[static_cast<size_t>(group)]->GetComponentsInChildren<engine::SkeletonAnimation>(true);
    // Stops at the shorter list, so names past the sixth get no figure here but stay in skinNames
    // for the shared picture.
    for (size_t i = 0; i < figures.size() && i < skinNames.size(); ++i) {
      figures[i]->ResetSkeleton();
      if (!skinNames[i].empty()) figures[i]->SetSkin(skinNames[i]);
      figures[i]->SetAnimation(0, animation, true);
    }
  }

  // The member Skins() hides the screen's class here.
  if (birdButton) ::Skins::ShowBirdsButton(*birdButton);
  if (buttons) guard_.Start(*this, GuardButtons());
}

// Without a button group no guard is started, so the buttons count as ready at once.
bool FinalScreenInfinite::ButtonsReady() const { return !buttons || buttons->blocksRaycasts; }

engine::Sequence FinalScreenInfinite::GuardButtons() {
  // Presses pass through to the panel until the end: a press begun meanwhile clicks nothing.
  // The skins button's bird is a skeleton, which the group's alpha does not reach: it fades alike.
  auto fade = [this](float alpha) {
    // Uses the group unchecked, so test buttons before each call.
    buttons->alpha = alpha;
    if (birdButton) birdButton->color.a = alpha;
  };
  float elapsed = 0;
  while (elapsed < kTapGuardSeconds) {
    // Tested again on each pass because the group may have gone while the coroutine was suspended.
    if (!buttons) co_return;
    buttons->blocksRaycasts = false;
    fade(elapsed / kTapGuardSeconds);
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (!buttons) co_return;
  // The loop's last alpha is below 1, so full opacity is set here before presses are let in.
  fade(1);
  buttons->blocksRaycasts = true;
}

void FinalScreenInfinite::Restart() { LeaveFor(RT_Feeding, click); }
void FinalScreenInfinite::Home() { LeaveFor(RT_None, click); }
void FinalScreenInfinite::Skins() { LeaveFor(RT_Skins, click); }

void FinalScreenInfinite::SharePhoto() {
  if (click) click->Play();
  PhotoLab* lab = photoLab.get();
  if (!lab) {
    engine::Log::Warning("the feeding result has no photo panel; nothing is shared");
    return;
  }
  lab->gameObject()->SetActive(true);
  lab->SharePhotoInfinite(score, ShareText(score), skinNames);
}
