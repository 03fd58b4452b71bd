/*
 * Turns per-layer counts into index ranges by summing afresh on each call, so changed counts take
 * effect at once.
 */
#include "fruits/layers.h"

namespace layers {

int32_t At(const std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}

int32_t* Slot(std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

int32_t Start(const std::vector<int32_t>& counts, int32_t i) {
  int32_t start = 0;
  for (int32_t r = 0; r < i && static_cast<size_t>(r) < counts.size(); ++r)
    start += counts[static_cast<size_t>(r)];
  return start;
}

int32_t End(const std::vector<int32_t>& counts, int32_t i) {
  return i < 0 ? 0 : Start(counts, i) + At(counts, i);
}

int32_t Of(const std::vector<int32_t>& counts, int32_t index) {
  for (int32_t i = 0; static_cast<size_t>(i) < counts.size(); ++i) {
    // With counts {5, 0, 3}, index 5 passes over the empty layer 1, whose start and end are both
    // 5, and gives 2.
    if (Start(counts, i) <= index && index < End(counts, i)) return i;
  }
  return -1;
}

}  // namespace layers
