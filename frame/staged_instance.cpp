/*
 * Keeps new objects asleep by creating them under an inactive holder, until Release gives them
 * another parent.
 */
#include "frame/staged_instance.h"

StagedInstance::StagedInstance() {
  engine::GameObject* holder = engine::GameObject::Create("(staging)");
  holder->SetActive(false);
  holder_ = holder;
}

StagedInstance::~StagedInstance() {
  if (holder_) engine::Destroy(holder_.get());
}

engine::GameObject* StagedInstance::Make(std::string_view templateName) {
  engine::Engine& e = engine::Engine::Current();
  // Checked before the engine is asked to build anything, so a missing template or holder simply
  // gives nullptr.
  if (!holder_ || !e.HasTemplate(templateName)) return nullptr;
  return e.Instantiate(templateName, &holder_->transform());
}

void StagedInstance::Release(engine::GameObject* object, engine::Transform* parent) {
  if (object) object->transform().SetParent(parent, true);
}
