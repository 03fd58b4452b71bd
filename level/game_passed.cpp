/*
 * Its one handler plays the click and restarts with RT_None, which Gameplay::Start answers with
 * the start screen.
 */
#include "level/game_passed.h"

#include "frame/main_manager.h"
#include "level/gameplay.h"

void GamePassed::MainMenu() {
  if (click) click->Play();
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Restart(RT_None);
}
