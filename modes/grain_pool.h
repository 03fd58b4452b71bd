#pragma once
// Grains that left the field, kept to be fired again: making a grain from its template (its
// objects, components and handles) was nearly every allocation of a firing frame.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_body.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Grains are kept by the template they were made from (a grain is only ever fired again as
// what it was made as). The kind of each new grain is drawn at random, so a pool that only
// grew a kind when that kind ran out would keep growing: now and then more grains of one kind
// are busy at once than ever before, long after the stream reached its steady size. Instead
// every kind is kept a quarter larger than the most grains of all kinds together ever busy at
// once (`Shortfall`): then a kind can only run out when more grains are busy than ever before,
// and a stream of any steady rate soon stops going that far past its first busiest moments.
class GrainPool {
 public:
  // Room for this many grains of each of these templates before the pool's own lists allocate.
  void Reserve(std::span<const std::string> templates, size_t count);
  // A grain just made from `madeFrom` that goes into play (fired or waiting in the cannon).
  void Adopt(std::string_view madeFrom);
  // Switches the grain off where it is. `burst` is its burst, taken out of the grain to play
  // where the grain was (or null); it goes back under the grain when the grain is taken again,
  // which waits until `readyAt` (game seconds) so a playing burst is never cut short.
  void Park(engine::PhysicsBody2D& grain, std::string_view madeFrom, engine::GameObject* burst,
            engine::Vector3 burstPlace, double readyAt);
  // A grain just made from `madeFrom` to be kept for later (see `Shortfall`): switched off and
  // parked, ready at once.
  void Spare(engine::PhysicsBody2D& grain, std::string_view madeFrom);
  // The longest-parked grain of the kind whose burst is done, held still (frozen) and switched on
  // under `parent` at its origin; nullptr when none is ready.
  engine::PhysicsBody2D* Take(std::string_view madeFrom, engine::Transform* parent, double now);
  // How many more grains of the kind to make (and `Spare`) to hold a quarter more than were
  // ever busy at once, counting the busy ones now: in play, or parked with a burst playing.
  size_t Shortfall(std::string_view madeFrom, double now);

  // Grains of the kind the pool knows: in play and parked.
  size_t Held(std::string_view madeFrom);

 private:
  struct Grain {
    engine::Ref<engine::PhysicsBody2D> body;
    engine::Ref<engine::GameObject> burst;
    engine::Vector3 burstPlace;
    double readyAt = 0;
  };
  struct Kind {
    std::string madeFrom;       // the template's name
    std::vector<Grain> parked;  // oldest first
    size_t inPlay = 0;          // taken or adopted and not parked since
  };
  Kind& KindOf(std::string_view madeFrom);
  size_t Busy(double now) const;
  std::vector<Kind> kinds_;
  size_t mostBusy_ = 0;  // grains every kind holds: a quarter above the most ever busy at once
};
