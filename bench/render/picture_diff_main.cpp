// picture_diff A.png B.png [--mean MAX] [--block MAX]: how far two pictures differ (mean
// absolute difference per channel, 0..255, and the worst 16x16 block's), one line per
// pair; exits 1 when a limit is passed or the pictures cannot be compared. Several pairs
// may follow one another: picture_diff A1 B1 A2 B2 ...

#include "engine/render/picture_diff.h"
#include "engine/render/png.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  double maxMean = -1, maxBlock = -1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mean" && i + 1 < argc) {
      maxMean = std::atof(argv[++i]);
    } else if (arg == "--block" && i + 1 < argc) {
      maxBlock = std::atof(argv[++i]);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty() || files.size() % 2 != 0) {
    std::fprintf(stderr, "usage: %s A.png B.png [A2.png B2.png ...] [--mean MAX] [--block MAX]\n", argv[0]);
    return 2;
  }
  bool ok = true;
  for (std::size_t i = 0; i < files.size(); i += 2) {
    engine::RgbaImage a, b;
    if (!engine::ReadPng(files[i], a) || !engine::ReadPng(files[i + 1], b)) {
      std::printf("%s: cannot read\n", files[i].c_str());
      ok = false;
      continue;
    }
    const engine::PictureDiff d = engine::ComparePictures(a, b);
    if (!d.comparable) {
      std::printf("%s: %dx%d and %dx%d cannot be compared\n", files[i].c_str(), a.width, a.height, b.width,
                  b.height);
      ok = false;
      continue;
    }
    const bool pass =
        (maxMean < 0 || d.meanPerChannel <= maxMean) && (maxBlock < 0 || d.worstBlockMean <= maxBlock);
    std::printf("%s: mean %.3f, worst block %.2f at (%d, %d), %.3f%% of pixels off by > 16%s\n",
                files[i].c_str(), d.meanPerChannel, d.worstBlockMean, d.worstBlockX, d.worstBlockY,
                d.differingShare * 100, pass ? "" : "  ** over the limit");
    ok = ok && pass;
  }
  return ok ? 0 : 1;
}
