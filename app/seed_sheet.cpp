// Renders every fruit kind's seeds as play draws them, one row a kind: the fruit with no seeds
// (its decorations), then its good seed, its bad seed and every special its levels lay out,
// each on its fruit at play size. For judging at a glance that every seed reads for what it is.
//
//   seed_sheet OUT.png [--cell PIXELS] [--alone]
//
// --alone draws each seed without its fruit, as the shape tests see it.

#include "app/seed_looks.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/core/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/png.h"
#include "engine/store/prefs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::RgbaImage;

constexpr Color kSheet = Color::Hex(0x2E333D);
constexpr Color kCellBack = Color::Hex(0x59606E);
constexpr int kLabel = 26;
constexpr int kGap = 6;

void Blit(RgbaImage& to, const RgbaImage& from, int x0, int y0) {
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < from.width; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
      const std::size_t s = (static_cast<std::size_t>(y) * from.width + x) * 4;
      const std::size_t d = (static_cast<std::size_t>(ty) * to.width + tx) * 4;
      std::copy_n(from.pixels.begin() + static_cast<std::ptrdiff_t>(s), 4,
                  to.pixels.begin() + static_cast<std::ptrdiff_t>(d));
    }
}

RgbaImage Label(const std::string& text, int width) {
  RgbaImage image;
  auto target = engine::OffscreenTarget::Create(width, kLabel);
  if (!target) return image;
  engine::Canvas canvas(*target);
  canvas.BeginFrame(kSheet);
  canvas.SetSpace(engine::Space::Pixels);
  engine::TextStyle style;
  style.size = kLabel * 0.72f;
  style.color = Color::Hex(0xF2F2F2);
  canvas.DrawText(text, {width * 0.5f, kLabel * 0.5f}, style);
  canvas.EndFrame();
  if (!target->ReadPixels(image)) image = {};
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int cell = 240;
  bool alone = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--alone") == 0) {
      alone = true;
    } else if (std::strcmp(argv[i], "--cell") == 0 && i + 1 < argc) {
      cell = std::clamp(std::atoi(argv[++i]), 64, 512);
    } else if (out.empty() && argv[i][0] != '-') {
      out = argv[i];
    } else {
      std::fprintf(stderr, "usage: %s OUT.png [--cell PIXELS] [--alone]\n", argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "seed_sheet: give the PNG file to write\n");
    return 2;
  }

  engine::ScopedPrefs prefs;
  GameResources resources;
  if (!resources.errors().empty()) {
    std::fprintf(stderr, "seed_sheet: %s\n", resources.errors().front().c_str());
    return 1;
  }
  // Frames of a fixed length: the animated pictures are drawn at the same moment every run.
  engine::EngineOptions options;
  options.fixedDeltaTime = 1.0 / 60;
  engine::Engine engine(options);
  RegisterGameContent(engine);
  const content::LevelCatalog& catalog = resources.levels();

  struct Row {
    std::string kind;
    RgbaImage fruit;
    std::vector<std::pair<std::string, RgbaImage>> seeds;
  };
  std::vector<Row> rows;
  std::size_t columns = 0;
  seed_looks::SeedStudio studio(engine);
  for (int k = 0; k < content::kFruitKindCount; ++k) {
    const auto kind = static_cast<Level::FruitType>(k);
    const std::vector<Seed::SeedType> types = seed_looks::TypesOfKind(engine, catalog, kind);
    if (!studio.Open(catalog, kind)) {
      std::fprintf(stderr, "seed_sheet: no level of kind %d lays out a seed\n", k);
      return 1;
    }
    Row row;
    row.kind = std::string(content::kFruitKindNames[static_cast<std::size_t>(k)]);
    // The whole fruit, shrunk to the cell: it shows what decorates the flesh round the seeds.
    row.fruit = studio.RenderWholeFruit(cell, kCellBack);
    for (Seed::SeedType type : types) {
      studio.Show(type);
      row.seeds.emplace_back(
          std::string(seed_looks::TypeName(type)),
          alone ? studio.RenderSeed(cell, kCellBack) : studio.RenderSeedOnFruit(cell, kCellBack));
    }
    columns = std::max(columns, row.seeds.size() + 1);
    rows.push_back(std::move(row));
  }

  const int pitchX = cell + kGap, pitchY = cell + kLabel + kGap;
  RgbaImage sheet;
  sheet.width = static_cast<int>(columns) * pitchX + kGap;
  sheet.height = static_cast<int>(rows.size()) * pitchY + kGap;
  sheet.pixels.resize(sheet.ByteSize());
  for (std::size_t i = 0; i < sheet.pixels.size(); i += 4) {
    sheet.pixels[i] = static_cast<std::uint8_t>(kSheet.r * 255);
    sheet.pixels[i + 1] = static_cast<std::uint8_t>(kSheet.g * 255);
    sheet.pixels[i + 2] = static_cast<std::uint8_t>(kSheet.b * 255);
    sheet.pixels[i + 3] = 255;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = kGap + static_cast<int>(r) * pitchY;
    Blit(sheet, rows[r].fruit, kGap, y);
    Blit(sheet, Label(rows[r].kind, cell), kGap, y + cell);
    for (std::size_t c = 0; c < rows[r].seeds.size(); ++c) {
      const int x = kGap + static_cast<int>(c + 1) * pitchX;
      Blit(sheet, rows[r].seeds[c].second, x, y);
      Blit(sheet, Label(rows[r].seeds[c].first, cell), x, y + cell);
    }
  }
  if (!engine::WritePng(out, sheet)) {
    std::fprintf(stderr, "seed_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %zu fruit kinds to %s (%dx%d)\n", rows.size(), out.c_str(), sheet.width, sheet.height);
  return 0;
}
