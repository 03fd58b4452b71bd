/*
 * Builds the object tree of the advertising manager: a root, a canvas under it, and a full-screen
 * video panel with a countdown label. The components are wired from the innermost outwards,
 * because the panel takes a pointer to the label and the manager takes a pointer to the panel.
 */
#include "content/scenes/ads_manager_template.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "publisher/ad_show.h"
#include "publisher/ads_manager.h"
#include "publisher/video_panel.h"

#include <string>

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// Over every screen of the game, under the play-time boards (100), which must stay on top.
constexpr int kVideoSortingOrder = 90;

// Anchors on opposite corners with no extra size make the rectangle exactly as large as its
// parent.
void Stretch(GameObject* o) {
  o->AddComponent<ui::RectTransform>([](ui::RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
  });
}

}  // namespace

void RegisterAdsManagerTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(AdsManager::kManagerName), [](engine::Transform* parent) {
    GameObject* root = GameObject::Create(std::string(AdsManager::kManagerName), parent);
    GameObject* canvas = GameObject::Create("AdsCanvas", &root->transform());
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kVideoSortingOrder);
    canvas->AddComponent<ui::CanvasScaler>();

    GameObject* video = GameObject::Create("Video", &canvas->transform());
    Stretch(video);
    // A plain dark picture that also takes every tap, so nothing under it is pressed meanwhile.
    video->AddComponent<ui::Image>([](ui::Image& i) { i.color = {0.05f, 0.05f, 0.08f, 1}; });
    GameObject* countdown = GameObject::Create("Countdown", &video->transform());
    Stretch(countdown);
    auto* label = countdown->AddComponent<ui::Text>([](ui::Text& t) {
      t.fontSize = 72;
      t.color = {1, 1, 1, 1};
      // The label covers the whole picture, so it lets taps through to the image behind it.
      t.raycastTarget = false;
    });
    auto* panel = video->AddComponent<VideoPanel>([label](VideoPanel& p) { p.label = label; });
    video->AddComponent<ADShow>();
    // Switched off once its components are in place, so the dark picture neither shows nor takes
    // taps until the panel is activated.
    video->SetActive(false);

    root->AddComponent<AdsManager>([panel](AdsManager& m) { m.videoPanel = panel; });
    return root;
  });
}
