#include "publisher/video_panel.h"

#include "menus/lang_mgr.h"

void VideoPanel::Show(std::optional<int> secondsLeft) {
  const bool opening = !gameObject()->activeSelf();
  if (opening) gameObject()->SetActive(true);
  // Asked every frame while a video plays: the label is rebuilt only when its second changes.
  if (!opening && secondsLeft == shownSeconds_) return;
  shownSeconds_ = secondsLeft;
  if (engine::ui::Text* l = label.get()) l->text = Caption(secondsLeft, LangMgr::Instance().isCn);
}

void VideoPanel::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

bool VideoPanel::shown() const { return gameObject()->activeInHierarchy(); }

std::string VideoPanel::text() const {
  const engine::ui::Text* l = label.get();
  return l ? l->text : std::string();
}

std::string VideoPanel::Caption(std::optional<int> secondsLeft, bool chinese) {
  // The label table holds only the screens' own words, so the panel keeps its two here.
  if (!secondsLeft) return chinese ? "视频播放中……" : "VIDEO PLAYING...";
  const std::string n = std::to_string(*secondsLeft);
  return chinese ? "视频播放中……\n" + n + " 秒后获得奖励" : "VIDEO PLAYING...\nREWARD IN " + n + " S";
}
