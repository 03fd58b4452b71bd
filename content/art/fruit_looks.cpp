/*
 * Keeps one constant row of colours and seed form per fruit kind and hands rows out by reference.
 * A row's position is the fruit type value, and DrawFruit and HasPips rely on the same numbers, so
 * rows must not be reordered. Nothing changes the table at run time, so a returned reference stays
 * valid for the whole program.
 */
#include "fruit_looks.h"

#include <array>
#include <cassert>

namespace art {
namespace {

using engine::Color;
constexpr Color H(unsigned rgb) { return Color::Hex(rgb); }

// Values follow the field order of FruitLook: key, signature, skin, dark skin, flesh, light flesh,
// seed, form, then the two sky colours and the motif. Signature often repeats the skin, but
// watermelon and kiwi use their flesh colour, because the cut face is what identifies them.
constexpr std::array<FruitLook, kFruitKinds> kLooks{{
    {"corn", H(0xF7C52B), H(0xF7C52B), H(0xC98A12), H(0xFFE27A), H(0xFFF4C2), H(0xFFD23F), SeedForm::Kernel,
     H(0xFFE9A8), H(0xF2B441), H(0xFFD36B)},
    {"pea", H(0x58B03C), H(0x58B03C), H(0x2F7A24), H(0x8FD46A), H(0xC8F0A8), H(0x7DCB4F), SeedForm::Ball,
     H(0xD8F5C0), H(0x6DBF58), H(0xA8E08A)},
    {"watermelon", H(0xF2616E), H(0x3E9C3A), H(0x1F6324), H(0xF2616E), H(0xFFA3A8), H(0x3A2A28),
     SeedForm::Teardrop, H(0xFFD6D3), H(0x8FD18A), H(0xFFB3B3)},
    {"garnet", H(0xA51C3A), H(0xA51C3A), H(0x61102A), H(0xE5375A), H(0xFF9FB0), H(0xE8385C), SeedForm::Aril,
     H(0xF9C9C2), H(0xB8475C), H(0xE8808F)},
    {"raspberry", H(0xF0508F), H(0xF0508F), H(0xA82060), H(0xFF8AB6), H(0xFFC7DC), H(0xFF6FA3),
     SeedForm::Drupelet, H(0xFFE0EB), H(0xF58FB5), H(0xFFB8D2)},
    {"blackberry", H(0x4A2870), H(0x4A2870), H(0x22103A), H(0x7B4BAE), H(0xB69AE0), H(0x6A3C9C),
     SeedForm::Drupelet, H(0xD9CCF2), H(0x6C58A8), H(0xA895DA)},
    {"cherry", H(0xE32222), H(0xE32222), H(0x8E0E12), H(0xFF5A4E), H(0xFFB0A6), H(0xF23A33), SeedForm::Round,
     H(0xFFE3D6), H(0xF07B6B), H(0xFFC0B0)},
    {"kiwi", H(0x9AD23A), H(0x8A6239), H(0x5A3D20), H(0x9AD23A), H(0xF3F7C8), H(0x2E2A24), SeedForm::Oval,
     H(0xEAF7C2), H(0x9ACB6A), H(0xC9E79A)},
    {"pistachio", H(0xC9D08A), H(0xE3D1A6), H(0xA68F63), H(0x9CC45A), H(0xD3EAA0), H(0xA9CF62), SeedForm::Nut,
     H(0xF0F2D2), H(0xB9C48C), H(0xD8DFAF)},
    {"almond", H(0xCF8F55), H(0xCF8F55), H(0x8A5529), H(0xF4D9B0), H(0xFFF0DC), H(0xD69A5E), SeedForm::Almond,
     H(0xFBE7D0), H(0xD9A77A), H(0xF0CFAE)},
    {"hazelnut", H(0x8C5228), H(0x8C5228), H(0x4E2A12), H(0xE9C48F), H(0xF7E2BF), H(0x9C5F2E),
     SeedForm::Hazel, H(0xEBD5BC), H(0xA0714A), H(0xCCA47D)},
    {"durian", H(0xB3AE2C), H(0xB3AE2C), H(0x6E6B14), H(0xFFE38A), H(0xFFF3C4), H(0xF5D65C), SeedForm::Pod,
     H(0xF3F1C4), H(0xA8B24E), H(0xD6D98A)},
    {"apple", H(0xF06A2A), H(0xE84A2C), H(0x9C2414), H(0xFFF0C8), H(0xFFFBEA), H(0xF2894A), SeedForm::Pip,
     H(0xDDF3FF), H(0x9ED3F0), H(0xC2E6FA)},
}};

}  // namespace

const FruitLook& LookOf(std::size_t kind) {
  // The check disappears when NDEBUG is defined, so callers must keep the index in range
  // themselves.
  assert(kind < kLooks.size() && "fruit kind is a fruit type value from 0 to 12");
  return kLooks[kind];
}

}  // namespace art
