/*
 * Turns the raw bodies of service replies into typed values, or into an empty optional with the
 * reason for the refusal. The JSON readers parse first, check that the root is an object, then
 * read the members they need and return at the first failure, so a caller never gets a partly read
 * reply.
 */
#include "services/replies/service_replies.h"

#include "engine/net/json_read.h"

namespace services {

using engine::Json;

IdentityReplyRead ReadIdentityReply(std::string_view body) {
  const auto root = engine::ParseJson(body);
  if (!root) return {std::nullopt, "reply is not valid JSON"};
  if (!root->is_object()) return {std::nullopt, "reply is not a JSON object"};
  const auto result = engine::ReadInt(*root, "result");
  if (!result) return {std::nullopt, "reply has no integer \"result\""};
  IdentityReply reply;
  reply.result = *result;
  // Any other result returns with age left at 0, even if the body has one: {"result":5,"age":30}
  // gives result 5 and age 0.
  if (*result == 0) {
    const auto age = engine::ReadInt(*root, "age");
    if (!age) return {std::nullopt, "reply has no integer \"age\""};
    reply.age = *age;
  }
  return {reply, {}};
}

std::optional<int32_t> ReadTimeReply(std::string_view body) { return engine::ParseInt32Text(body); }

SwitchStateReplyRead ReadSwitchStateReply(std::string_view body) {
  const auto root = engine::ParseJsonInString(body);
  if (!root) return {std::nullopt, "reply is not a JSON string holding JSON"};
  if (!root->is_object()) return {std::nullopt, "reply does not hold a JSON object"};
  const auto status = engine::ReadIntText(*root, "status");
  if (!status) return {std::nullopt, "reply has no \"status\" text holding an integer"};
  SwitchStateReply reply;
  reply.status = *status;
  // A missing "data" is accepted with hasData false; an empty object gives hasData true and no
  // switches, so the two stay distinct.
  if (root->contains("data")) {
    const Json* data = engine::ReadObject(*root, "data");
    if (data == nullptr) return {std::nullopt, "reply \"data\" is not an object"};
    reply.hasData = true;
    for (const auto& [number, row] : data->items()) {
      const auto on = engine::ReadIntText(row, "status");
      if (!on) return {std::nullopt, "switch \"" + number + "\" has no \"status\" text holding an integer"};
      reply.switches[number] = *on;
    }
  }
  return {reply, {}};
}

}  // namespace services
