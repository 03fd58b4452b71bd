// Renders every registered picture in a labelled grid to a PNG, for reviewing the
// art at a glance; with --markdown it prints the table of names for the README.
//
//   art_contact_sheet OUT.png [--prefix P] [--cell PIXELS] [--columns N] [--time SECONDS]
//   art_contact_sheet --markdown

#include "register_art.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/png.h"
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;

// Catalogue texts are string views, which need not end in a null byte, so each is printed with an
// explicit length. The precision argument of "%.*s" must be an int, hence the casts.
void PrintMarkdown() {
  std::printf("| name | what it is | size hint |\n|---|---|---|\n");
  for (const art::ArtInfo& info : art::ArtCatalogue()) {
    std::printf("| `%.*s` | %.*s | %.*s |\n", static_cast<int>(info.name.size()), info.name.data(),
                static_cast<int>(info.what.size()), info.what.data(), static_cast<int>(info.sizeHint.size()),
                info.sizeHint.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, prefix;
  int cell = 150, columns = 14;
  float time = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, matches none of the value branches. Its leading
    // dash also keeps it from being taken as the file name, so it ends in the usage message with
    // exit code 2.
    const bool hasValue = i + 1 < argc;
    if (arg == "--markdown") {
      PrintMarkdown();
      return 0;
    } else if (arg == "--prefix" && hasValue) {
      prefix = argv[++i];
    } else if (arg == "--cell" && hasValue) {
      // Text that is not a number reads as 0 through atoi and is then raised to the lower limit,
      // here 32.
      cell = std::clamp(std::atoi(argv[++i]), 32, 1024);
    } else if (arg == "--columns" && hasValue) {
      columns = std::clamp(std::atoi(argv[++i]), 1, 64);
    } else if (arg == "--time" && hasValue) {
      time = static_cast<float>(std::atof(argv[++i]));
    } else if (out.empty() && arg[0] != '-') {
      out = arg;
    } else {
      std::fprintf(stderr,
                   "usage: %s OUT.png [--prefix P] [--cell PIXELS] [--columns N] [--time S] | --markdown\n",
                   argv[0]);
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "art_contact_sheet: give the PNG file to write\n");
    return 2;
  }

  // Must run before any drawing, because the loop below asks the sprite library for pictures by
  // name.
  art::RegisterArt();
  std::vector<art::ArtInfo> items;
  // An empty prefix matches every name, and substr copes with names shorter than the prefix.
  for (const art::ArtInfo& info : art::ArtCatalogue())
    if (info.name.substr(0, prefix.size()) == prefix) items.push_back(info);
  if (items.empty()) {
    std::fprintf(stderr, "art_contact_sheet: no sprite name starts with '%s'\n", prefix.c_str());
    return 1;
  }
  // Few pictures shrink the sheet to their number. The list is not empty at this point, so columns
  // stays at least 1 and the divisions below are valid.
  columns = std::min(columns, static_cast<int>(items.size()));
  const int label = std::max(14, cell / 9);
  const int cellH = cell + label + 4;
  // Rounds up: 30 pictures in 14 columns give (30 + 13) / 14 = 3 rows.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int width = columns * cell, height = rows * cellH;
  auto target = engine::OffscreenTarget::Create(width, height);
  if (target == nullptr) return 1;
  engine::Canvas canvas(*target);
  canvas.BeginFrame(Color::Hex(0x3A3F4B));
  canvas.SetSpace(engine::Space::Pixels);
  engine::TextStyle text;
  text.size = static_cast<float>(label) * 0.8f;
  text.color = Color::Hex(0xF2F2F2);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    // Pixel y grows upwards, so row 0 starts at the full height and later rows step down.
    const float x0 = static_cast<float>(col * cell), yTop = static_cast<float>(height - row * cellH);
    // A checker shows where pictures are see-through.
    const float pad = 4, box = static_cast<float>(cell) - 2 * pad;
    const int checks = 6;
    const float cw = box / checks;
    for (int cy = 0; cy < checks; ++cy)
      for (int cx = 0; cx < checks; ++cx)
        canvas.FillRect({x0 + pad + cx * cw, yTop - pad - (cy + 1) * cw, cw, cw},
                        (cx + cy) % 2 ? Color::Hex(0xC8CCD4) : Color::Hex(0xB4B9C3));
    const Vector2 shape = items[i].shape;
    // Fits the longer side to the box and keeps the proportions: with 150 pixel cells the box is
    // 142, so a shape of 1 x 0.15 gets half extents 71 x 10.65.
    const float scale = box * 0.5f / std::max(shape.x, shape.y);
    const Vector2 center{x0 + cell * 0.5f, yTop - pad - box * 0.5f};
    canvas.PushTransform(engine::Affine2::Translate(center));
    engine::SpriteArgs args;
    args.half = shape * scale;
    args.time = time;
    engine::SpriteLibrary::Draw(items[i].name, canvas, args);
    canvas.PopTransform();
    // Half a label height below the square cell, the middle of the strip that cellH adds for the
    // name.
    canvas.DrawText(std::string(items[i].name), {x0 + cell * 0.5f, yTop - cell - label * 0.5f}, text);
  }
  canvas.EndFrame();
  engine::RgbaImage image;
  if (!target->ReadPixels(image) || !engine::WritePng(out, image)) return 1;
  std::printf("wrote %zu sprites to %s (%dx%d)\n", items.size(), out.c_str(), width, height);
  return 0;
}
