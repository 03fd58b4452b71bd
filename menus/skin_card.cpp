/*
 * Passes a click and the card's skin id to the list.
 */
#include "menus/skin_card.h"

#include "menus/skins.h"

void SkinCard::OnPointerClick(const engine::PointerEvent& /*e*/) {
  if (Skins* list = skins.get()) list->OnSkinClicked(skin);
}
