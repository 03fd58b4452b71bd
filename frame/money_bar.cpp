/*
 * Rewrites the label from the manager's balance on each update, so balance changes need no
 * notification.
 */
#include "frame/money_bar.h"

#include "frame/main_manager.h"

#include <string>

void MoneyBar::SetTextColor(engine::Color textColor) {
  if (coins) coins->color = textColor;
}

void MoneyBar::Update() {
  if (!coins) return;
  if (MainManager* main = MainManager::GetInstance()) coins->text = std::to_string(main->GetCoins());
}
