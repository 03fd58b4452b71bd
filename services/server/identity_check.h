#pragma once
// The reference identity check: the 18-character national identity number (17 digits and a
// digit or X), its birth date, its ISO 7064 MOD 11-2 check character and the holder's age.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace services {

// A date on the proleptic Gregorian calendar.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  auto operator<=>(const CivilDate&) const = default;
};

// The service's answer codes ("result" in the reply); 0 is the only success.
enum class IdentityCode : int32_t {
  Ok = 0,
  BadFormat = 1,      // not 17 digits followed by a digit or X
  BadBirthDate = 2,   // digits 7-14 are not a real date, or the date is after today
  BadCheckDigit = 3,  // the 18th character does not match the first 17
  BadName = 4,        // empty, longer than kMaxNameBytes, or not UTF-8
  NameMismatch = 5,   // the number is registered to another name
  Missing = 6,        // "cardno" or "name" is not in the query
};

inline constexpr std::size_t kMaxNameBytes = 64;

struct IdentityVerdict {
  IdentityCode code = IdentityCode::BadFormat;
  int age = 0;  // whole years on today's date; set only when code is Ok
};

// The check character for 17 digits ('0'-'9' or 'X'); '?' when the input is not 17 digits.
char IdCheckCharacter(std::string_view first17);

// Whole years from birth to today; a 29 February birthday is reached on 1 March in common years.
int AgeOn(CivilDate birth, CivilDate today);

// The UTC date of a moment given in seconds since 1970-01-01.
CivilDate UtcDate(int64_t unixSeconds);

bool IsRealDate(CivilDate d);

// holders maps numbers to the one name each is registered to; numbers not in it accept any name.
IdentityVerdict CheckIdentity(std::string_view cardno, std::string_view name, CivilDate today,
                              const std::map<std::string, std::string>& holders);

}  // namespace services
