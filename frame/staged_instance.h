#pragma once
// Builds a template under a hidden holder so it can be inspected (and placed) before any
// of its components wake up; Release() hands the object to its real parent.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <string_view>

class StagedInstance {
 public:
  StagedInstance();
  ~StagedInstance();  // destroys the holder and whatever was not released
  StagedInstance(const StagedInstance&) = delete;
  StagedInstance& operator=(const StagedInstance&) = delete;

  // The template's copy, inactive in the hierarchy, or nullptr if the template is missing
  // (the missing template is not logged here: the caller says what was looked for).
  engine::GameObject* Make(std::string_view templateName);
  // Moves the object under `parent` (nullptr: a root), keeping its world placement; its
  // components wake up now.
  void Release(engine::GameObject* object, engine::Transform* parent);

 private:
  engine::Ref<engine::GameObject> holder_;
};
