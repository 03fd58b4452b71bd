/*
 * Validates an identity number and a name in a fixed order: shape, birth date, check character,
 * name, registered holder. The first test that fails decides the code, and only a full pass
 * computes an age. The order matters because the digit and calendar helpers check nothing
 * themselves and rely on the tests made before them. No state is kept between calls; the caller
 * supplies today's date and the holders.
 */
#include "services/server/identity_check.h"

namespace services {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expects digits only, and few enough for an int; CheckIdentity passes at most four, already
// tested.
int Digits(std::string_view s) {
  int v = 0;
  for (const char c : s) v = v * 10 + (c - '0');
  return v;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; IsRealDate tests the month before it calls this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      // Lands here for 0x80 to 0xC1, which are continuation bytes or would start an overlong
      // two-byte form, and for anything above 0xF4.
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The lead byte alone lets some bad forms through, so the decoded value is tested too: E0 80
    // 80 decodes to 0, which is overlong, and ED A0 80 to 0xD800, a surrogate.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

char IdCheckCharacter(std::string_view first17) {
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char kCheck[] = "10X98765432";
  if (first17.size() != 17) return '?';
  int sum = 0;
  for (std::size_t i = 0; i < 17; ++i) {
    if (!IsDigit(first17[i])) return '?';
    sum += (first17[i] - '0') * kWeights[i];
  }
  // Seventeen zeros sum to 0 and give '1'; a remainder of 2 gives 'X'.
  return kCheck[sum % 11];
}

bool IsRealDate(CivilDate d) {
  return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

int AgeOn(CivilDate birth, CivilDate today) {
  int age = today.year - birth.year;
  // Born 2000-06-15, on 2018-06-14: 18 less 1 is 17.
  if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) --age;
  return age;
}

CivilDate UtcDate(int64_t unixSeconds) {
  // Days from civil: the era-based conversion, exact over the whole int64 day range we can meet.
  int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March here, so the leap day ends the year. Second 0 gives yoe 369, doy 306
  // and mp 10, which is January 1 of 369 + 1600 + 1 = 1970.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

IdentityVerdict CheckIdentity(std::string_view cardno, std::string_view name, CivilDate today,
                              const std::map<std::string, std::string>& holders) {
  if (cardno.size() != 18) return {IdentityCode::BadFormat};
  for (std::size_t i = 0; i < 17; ++i) {
    if (!IsDigit(cardno[i])) return {IdentityCode::BadFormat};
  }
  // A lower-case x is what many keyboards give; it names the same check value.
  const char last = cardno[17] == 'x' ? 'X' : cardno[17];
  if (!IsDigit(last) && last != 'X') return {IdentityCode::BadFormat};

  const CivilDate birth{Digits(cardno.substr(6, 4)), Digits(cardno.substr(10, 2)),
                        Digits(cardno.substr(12, 2))};
  if (birth.year < 1900 || !IsRealDate(birth) || birth > today) return {IdentityCode::BadBirthDate};
  if (IdCheckCharacter(cardno.substr(0, 17)) != last) return {IdentityCode::BadCheckDigit};

  if (name.empty() || name.size() > kMaxNameBytes || !IsUtf8(name)) return {IdentityCode::BadName};
  std::string key(cardno.substr(0, 17));
  key.push_back(last);
  // The key carries the upper-case X, so both spellings of a number find the same holder.
  if (const auto it = holders.find(key); it != holders.end() && it->second != name) {
    return {IdentityCode::NameMismatch};
  }
  return {IdentityCode::Ok, AgeOn(birth, today)};
}

}  // namespace services
