/*
 * Supplies the current time through one replaceable clock and converts between day counts and
 * calendar dates. Current() returns the clock in g_clock, or the system clock when that is null.
 * FixedClock stores Unix seconds and milliseconds and derives its date through CivilFromUnix,
 * while SystemClock asks the C library for local time.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

const Clock* g_clock = nullptr;

const SystemClock& System() {
  static const SystemClock clock;
  return clock;
}

}  // namespace

const Clock& Clock::Current() { return g_clock ? *g_clock : System(); }
void Clock::Set(const Clock* clock) { g_clock = clock; }

// Scopes must end in the reverse order they began, since each restores the pointer it found; the
// clock must outlive its scope.
ScopedClock::ScopedClock(const Clock& clock) : previous_(g_clock) { g_clock = &clock; }
ScopedClock::~ScopedClock() { g_clock = previous_; }

int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so the leap day falls last. 2000-03-01 gives era 5 and zero for
  // yoe, doy and doe: 5 * 146097 - 719468 = 11017.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalTime CivilFromUnix(int64_t unixSeconds, int millisecond) {
  int64_t days = unixSeconds / 86400;
  int64_t rem = unixSeconds % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: -1 becomes day -1, second
  // 86399.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  LocalTime t;
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  t.millisecond = millisecond;
  // Adding 11 keeps the sum positive: day 0 gives 4, Thursday, and day -1 gives 10 % 7 = 3,
  // Wednesday.
  t.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  return t;
}

LocalTime SystemClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(millis);
  t.weekday = local.tm_wday;
  return t;
}

int64_t SystemClock::UnixSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void FixedClock::SetLocal(const LocalTime& t) {
  // The weekday in t is ignored; Now() works it out from the date.
  seconds_ = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  millis_ = t.millisecond;
}

void FixedClock::Advance(double seconds) {
  const double total = static_cast<double>(millis_) / 1000.0 + seconds;
  // Floor also handles steps back: from 0 ms, -0.5 s gives whole -1 and 500 ms.
  const double whole = std::floor(total);
  seconds_ += static_cast<int64_t>(whole);
  millis_ = static_cast<int>(std::lround((total - whole) * 1000.0));
  // Rounding can reach 1000, as with a remainder of 0.9996, and must carry.
  if (millis_ >= 1000) {
    millis_ -= 1000;
    ++seconds_;
  }
}

LocalTime FixedClock::Now() const { return CivilFromUnix(seconds_, millis_); }

}  // namespace engine
