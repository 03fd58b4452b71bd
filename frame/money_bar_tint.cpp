/*
 * Saves the digits' colour when enabled and puts it back when disabled.
 */
#include "frame/money_bar_tint.h"

#include "frame/money_bar.h"

void MoneyBarTint::OnEnable() {
  MoneyBar* bar = MoneyBar::Instance();
  if (!bar || !bar->coins) return;
  before_ = bar->coins->color;
  bar->SetTextColor(color);
}

void MoneyBarTint::OnDisable() {
  MoneyBar* bar = MoneyBar::Instance();
  if (bar && bar->coins && before_ && bar->coins->color == color) bar->SetTextColor(*before_);
  // Cleared so that an old colour cannot return after a later showing that found no bar.
  before_.reset();
}
