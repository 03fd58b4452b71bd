#pragma once
// A fruit told of every peck before a seed is chosen: the rotator speeds up with each one.
// The level run knows fruits only through this floor's interfaces, never the fruits' own headers.

class PeckCounter {
 public:
  virtual void Pecked() = 0;

 protected:
  ~PeckCounter() = default;
};
