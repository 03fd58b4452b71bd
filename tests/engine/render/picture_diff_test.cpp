// The picture difference measure: the mean over the whole picture and the worst block,
// so one small part drawn wrong shows even when the rest matches.

#include "engine/render/picture_diff.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

RgbaImage Plain(int w, int h, std::uint8_t v) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(image.ByteSize(), v);
  return image;
}

TEST(PictureDiff, AveragesOverThePictureAndFindsTheWorstBlock) {
  const RgbaImage a = Plain(64, 64, 100);
  RgbaImage b = a;
  EXPECT_DOUBLE_EQ(ComparePictures(a, b).meanPerChannel, 0);
  // One 16x16 block, the one at (32, 16), off by 40 in red only.
  for (int y = 16; y < 32; ++y)
    for (int x = 32; x < 48; ++x) b.pixels[(static_cast<std::size_t>(y) * 64 + x) * 4] = 140;
  const PictureDiff d = ComparePictures(a, b);
  ASSERT_TRUE(d.comparable);
  EXPECT_DOUBLE_EQ(d.meanPerChannel, 40.0 / 4 / 16);  // a sixteenth of the picture, a quarter of its channels
  EXPECT_DOUBLE_EQ(d.worstBlockMean, 10.0);
  EXPECT_EQ(d.worstBlockX, 32);
  EXPECT_EQ(d.worstBlockY, 16);
  EXPECT_DOUBLE_EQ(d.differingShare, 1.0 / 16);
}

TEST(PictureDiff, PicturesOfOtherSizesAreNotComparable) {
  EXPECT_FALSE(ComparePictures(Plain(4, 4, 0), Plain(4, 5, 0)).comparable);
  EXPECT_FALSE(ComparePictures(RgbaImage{}, RgbaImage{}).comparable);
}

}  // namespace
}  // namespace engine
