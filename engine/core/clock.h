#pragma once
// The local wall clock, injectable: the game asks it for the date, weekday and
// second of the minute; tests and replays put a fixed clock in its place.

#include <cstdint>
#include <memory>

namespace engine {

struct LocalTime {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 4;  // 0 = Sunday ... 6 = Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  // Seconds since 1970-01-01 UTC.
  virtual int64_t UnixSeconds() const = 0;

  // The clock in force; the system clock unless one was set.
  static const Clock& Current();
  // Puts a clock in force (not owned; nullptr restores the system clock).
  static void Set(const Clock* clock);
};

class SystemClock final : public Clock {
 public:
  LocalTime Now() const override;
  int64_t UnixSeconds() const override;
};

// A clock that stands still until told to move; local time equals UTC here.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(int64_t unixSeconds = 0, int millisecond = 0) { Set(unixSeconds, millisecond); }
  void Set(int64_t unixSeconds, int millisecond = 0) {
    seconds_ = unixSeconds;
    millis_ = millisecond;
  }
  void SetLocal(const LocalTime& t);
  void Advance(double seconds);
  LocalTime Now() const override;
  int64_t UnixSeconds() const override { return seconds_; }

 private:
  int64_t seconds_ = 0;
  int millis_ = 0;
};

// Puts a clock in force for a scope and restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

// Civil date helpers on the proleptic Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day);
LocalTime CivilFromUnix(int64_t unixSeconds, int millisecond = 0);

}  // namespace engine
