/*
 * Looks the label's text up in LangMgr once, at start, and writes the result back into the label;
 * later language changes are not followed here.
 */
#include "menus/text_translate.h"

#include "engine/core/log.h"
#include "menus/lang_mgr.h"

void TextTranslate::Start() {
  text = GetComponent<engine::ui::Text>();
  if (!text) {
    engine::Log::Warning("TextTranslate on " + gameObject()->Path() +
                         " has no text label; nothing translated");
    return;
  }
  const LangMgr& lang = LangMgr::Instance();
  if (text->text.empty()) {
    text->text = lang.getWord(str);
    return;
  }
  const std::string old = text->text;
  text->text = lang.getWord(old);
  engine::Log::Error(old + "  " + text->text);
}
