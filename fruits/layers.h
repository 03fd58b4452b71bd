#pragma once
// Seed lists split into layers by per-layer counts, outermost first: the garnet's rings and
// the watermelon's rows. Index arithmetic only; every query is safe outside the layers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layers {

// list[i], or 0 for an index outside the list.
int32_t At(const std::vector<int32_t>& list, int32_t i);
// &list[i], or none for an index outside the list.
int32_t* Slot(std::vector<int32_t>& list, int32_t i);

// First seed index of layer i (0 for i <= 0), and one past its last (0 for i < 0).
int32_t Start(const std::vector<int32_t>& counts, int32_t i);
int32_t End(const std::vector<int32_t>& counts, int32_t i);
// The layer holding seed index `index`, or -1.
int32_t Of(const std::vector<int32_t>& counts, int32_t index);

}  // namespace layers
