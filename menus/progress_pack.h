#pragma once
// The progress pack: the stored settings that make up a player's progress, as one text for a
// cloud save (records "type,key,value" joined by "|", in a fixed order), and its unpacking.

#include <cstdint>
#include <string>
#include <string_view>

namespace progress_pack {

inline constexpr int kRecords = 30;
// The pack carries one unlock flag per bird and a level range of this many levels; the
// online manager checks both against the skin manager and the level run.
inline constexpr int kBirds = 22;
inline constexpr int kLevels = 260;
// The birds every player has, whatever the store says (as the skin manager counts them).
inline constexpr int kFreeBird = 0;
inline constexpr int kFreeWeaponBird = 18;
// What a key absent from the store packs to; unpacking it leaves the key as it is.
inline constexpr std::string_view kAbsentRecord = "0,0,0";

// One record of the pack for a key of that type: kAbsentRecord when the key is absent.
std::string RecordForInt(std::string_view key);
std::string RecordForString(std::string_view key);
std::string RecordForFloat(std::string_view key);

// The 30 records of the current store, joined by "|" (UTF-8).
std::string Pack();

struct UnpackResult {
  bool ok = false;     // every record was valid and the pack has been applied
  bool saved = false;  // the applied pack reached the disk (else the store retries at its next save)
  int restored = 0;    // records that set a key (the others were kAbsentRecord)
  std::string error;   // why the pack was refused: the record number and what is wrong with it
};

// Checks the whole pack before it changes anything: exactly the 30 records in their order,
// each either kAbsentRecord or its own key with its catalogued type and a value in range, and
// a progress that agrees with itself once applied over the store (the worn bird unlocked, no
// stars on a locked level, the level to play unlocked). A valid pack is applied as a whole and
// written to disk once; any fault changes nothing.
UnpackResult Unpack(std::string_view text);

}  // namespace progress_pack
