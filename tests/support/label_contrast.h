#pragma once
// How well a drawn label reads: the scene is drawn off screen with and without the label, and
// the ink of its letters is measured against what lies behind them (the contrast ratio of
// relative luminances, 1 to 21; 4.5 is what body text needs to be read with ease).

#include "engine/core/engine.h"
#include "engine/present/screenshot.h"
#include "engine/render/png.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

inline double Luminance(engine::Rgba8 p) {
  auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}

inline double Contrast(engine::Rgba8 a, engine::Rgba8 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast the weakest tenth of the label's letter pixels have with the picture under
// them, at a width x height picture (a phone's shape, which becomes the engine's screen size);
// 0 when the label draws nothing there. The letter pixels are those the label changes most
// (the solid cores of its strokes, not their soft edges).
inline double LabelContrast(engine::Engine& engine, engine::ui::Text& label, int width = 540,
                            int height = 960) {
  engine.SetScreenSize(width, height);
  engine::RgbaImage with, without;
  if (!engine::RenderScene(engine, width, height, with)) return 0;
  label.SetEnabled(false);
  const bool drawn = engine::RenderScene(engine, width, height, without);
  label.SetEnabled(true);
  if (!drawn) return 0;
  if (const char* dir = std::getenv("COORAVEL_SHOT_DIR")) {
    (void)engine::WritePng(std::string(dir) + "/label_with.png", with);
    (void)engine::WritePng(std::string(dir) + "/label_without.png", without);
  }

  engine::ui::RectTransform::InvalidateLayouts();
  const engine::ui::Rect r = label.GetComponent<engine::ui::RectTransform>()->screenRect();
  const int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(width, static_cast<int>(r.max.x));
  // Screen rows count from the bottom, picture rows from the top.
  const int y0 = std::max(0, height - static_cast<int>(r.max.y)),
            y1 = std::min(height, height - static_cast<int>(r.min.y));
  auto difference = [&](int x, int y) {
    const engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  int most = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) most = std::max(most, difference(x, y));
  if (most < 30) return 0;  // nothing of the label shows
  std::vector<double> ratios;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (difference(x, y) * 10 >= most * 8) ratios.push_back(Contrast(with.At(x, y), without.At(x, y)));
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 10];
}

// The same for the label at `path` in the scene; 0 when nothing there is a label.
inline double LabelContrast(engine::Engine& engine, const std::string& path, int width = 540,
                            int height = 960) {
  engine::GameObject* o = engine.FindByPath(path);
  engine::ui::Text* label = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return label ? LabelContrast(engine, *label, width, height) : 0;
}

}  // namespace test_support
