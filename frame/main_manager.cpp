/*
 * Keeps the coin balance in memory and in the saved settings, and routes scene changes. Gains and
 * spends both go through saved::AddWithin, which holds the balance within the coin key's range,
 * before the result is stored. Restart leaves a value behind that the next scene takes once.
 */
#include "frame/main_manager.h"

#include "engine/core/engine.h"
#include "frame/money_bar.h"
#include "frame/music_manager.h"
#include "frame/saved_state.h"

void MainManager::Awake() { LoadFromSaves(); }

void MainManager::LoadFromSaves() { coins = saved::Get(saved::coins); }

void MainManager::CoinsEarned(int32_t earned) {
  if (earned <= 0) return;
  if (MoneyBar* bar = MoneyBar::Instance()) {
    switch (earned) {
      case 1:
        bar->PlusOne();
        break;
      case 3:
        bar->PlusThree();
        break;
      case 5:
        bar->PlusFive();
        break;
      case 10:
        bar->PlusTen();
        break;
      default:
        break;
    }
  }
  coins = saved::AddWithin(saved::coins, coins, earned);
  saved::Set(saved::coins, coins);
  saved::WriteToDisk();
}

void MainManager::CoinsSpent(int32_t spent) {
  CoinsSpentUnsaved(spent);
  saved::WriteToDisk();
}

void MainManager::CoinsSpentUnsaved(int32_t spent) {
  // Widened to 64 bits before the sign flips, so negating cannot overflow. Spending 50 from a
  // balance of 30 leaves 0, not -20.
  coins = saved::AddWithin(saved::coins, coins, -int64_t{spent});
  saved::Set(saved::coins, coins);
}

RestartType MainManager::GetCurrentRestartType() {
  const RestartType value = currentRestartType;
  currentRestartType = RT_None;
  return value;
}

void MainManager::Restart(RestartType restartType) {
  // A freeze may have slowed time and bent the music; no scene starts that way.
  engine::Time::SetTimeScale(1);
  if (MusicManager* music = MusicManager::GetInstance()) music->SetPitch(1);
  // Set before the load is requested, so the value is in place whenever the new scene asks for it.
  currentRestartType = restartType;
  switch (restartType) {
    case RT_Football:
      engine::SceneManager::LoadScene("Football");
      break;
    case RT_Feeding:
      engine::SceneManager::LoadScene("Feeding");
      break;
    default:
      engine::SceneManager::LoadScene("Scene1");
      break;
  }
}
