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

class GrainPool {
 public:
  // Room for this many parked grains of each of these templates before a park allocates.
  void Reserve(std::span<const std::string> templates, size_t count);
  // Switches the grain off where it is. `burst` is its burst, taken out of the grain to play
  // where the grain was (or null); it goes back under the grain when the grain is taken again,
  // which waits until `readyAt` (game seconds) so a playing burst is never cut short.
  void Park(engine::PhysicsBody2D& grain, std::string_view madeFrom, engine::GameObject* burst,
            engine::Vector3 burstPlace, double readyAt);
  // The longest-parked grain of the kind whose burst is done, held still (frozen) and switched on
  // under `parent` at its origin; nullptr when none is ready.
  engine::PhysicsBody2D* Take(std::string_view madeFrom, engine::Transform* parent, double now);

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
  };
  Kind& KindOf(std::string_view madeFrom);
  std::vector<Kind> kinds_;
};
