#pragma once
// How far two pictures of the same size differ: the mean absolute difference per channel
// over the whole picture, and the block (of `block` x `block` pixels) whose own mean
// difference is largest, so a small part drawn wrong is not averaged away by a large
// picture that matches. Used to hold renderer changes to the pictures they replace.

#include "engine/render/rgba_image.h"

namespace engine {

struct PictureDiff {
  bool comparable = false;               // same size, neither empty
  double meanPerChannel = 0;             // 0..255, over the r, g, b and a of every pixel
  double worstBlockMean = 0;             // 0..255, the same over the worst block only
  int worstBlockX = 0, worstBlockY = 0;  // its top-left pixel
  double differingShare = 0;             // pixels with any channel off by more than 16, over all pixels
};

PictureDiff ComparePictures(const RgbaImage& a, const RgbaImage& b, int block = 16);

}  // namespace engine
