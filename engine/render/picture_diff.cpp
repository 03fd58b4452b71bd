/*
 * Makes one pass over the pixels, adding each pixel's absolute channel differences to a grand
 * total and to the sum of its block, then turns the sums into means and picks the worst block.
 */
#include "engine/render/picture_diff.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {

PictureDiff ComparePictures(const RgbaImage& a, const RgbaImage& b, int block) {
  PictureDiff d;
  if (a.Empty() || a.width != b.width || a.height != b.height || a.pixels.size() != a.ByteSize() ||
      b.pixels.size() != b.ByteSize()) {
    return d;
  }
  d.comparable = true;
  block = std::max(block, 1);
  // Rounded up so a partial block at the right or bottom edge counts: 20 pixels in blocks of 16
  // give 2.
  const int bw = (a.width + block - 1) / block, bh = (a.height + block - 1) / block;
  std::vector<long long> blockSum(static_cast<std::size_t>(bw) * bh, 0);
  std::vector<long long> blockCount(blockSum.size(), 0);
  long long total = 0, differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      int sum = 0, worst = 0;
      for (int k = 0; k < 4; ++k) {
        const int diff = std::abs(static_cast<int>(a.pixels[i + k]) - static_cast<int>(b.pixels[i + k]));
        sum += diff;
        worst = std::max(worst, diff);
      }
      total += sum;
      // A pixel counts once, by its worst channel; a difference of exactly 16 does not count.
      differing += worst > 16;
      const std::size_t cell = static_cast<std::size_t>(y / block) * bw + x / block;
      blockSum[cell] += sum;
      // Edge blocks can hold fewer pixels, so each mean divides by its own channel count.
      blockCount[cell] += 4;
    }
  }
  const double channels = static_cast<double>(a.ByteSize());
  d.meanPerChannel = static_cast<double>(total) / channels;
  d.differingShare = static_cast<double>(differing) / (channels / 4);
  for (std::size_t c = 0; c < blockSum.size(); ++c) {
    const double mean = static_cast<double>(blockSum[c]) / static_cast<double>(blockCount[c]);
    // On a tie the first block in row order stays.
    if (mean > d.worstBlockMean) {
      d.worstBlockMean = mean;
      d.worstBlockX = static_cast<int>(c % bw) * block;
      d.worstBlockY = static_cast<int>(c / bw) * block;
    }
  }
  return d;
}

}  // namespace engine
