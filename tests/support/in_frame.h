#pragma once
// Runs a call inside the next frame's updates, as a button or the game itself
// would make it, and finishes that frame.

#include "engine/core/engine.h"

#include <functional>
#include <utility>

namespace test_support {

inline void InFrame(engine::Engine& engine, std::function<void()> fn) {
  struct Caller : engine::Component {
    std::function<void()> fn;
    void Update() override {
      if (!fn) return;
      auto call = std::move(fn);
      fn = nullptr;
      call();
      engine::Destroy(gameObject());
    }
  };
  engine::GameObject::Create("(caller)")->AddComponent<Caller>([&](Caller& c) { c.fn = std::move(fn); });
  engine.Step();
}

}  // namespace test_support
