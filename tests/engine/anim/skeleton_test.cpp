/*
 * Checks how a Skeleton built from a small rig poses its bones, picks attachments from skins and
 * mixes colours. Each test loads its own rig data and keeps it alive beside the skeleton, which is
 * built from a reference to it. Bone edits show up in world values after UpdateWorldTransform,
 * while skin, attachment and colour changes are read back at once through the slots and
 * FinalColor. SetToSetupPose puts back the slots' own attachments without taking off the worn
 * skin.
 */
#include "engine/anim/skeleton.h"

#include "rig_fixture.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Skeleton;
using engine::Vector2;

TEST(Skeleton, WorldTransformFollowsParentsAndSkeletonScale) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  sk.FindBone("body")->rotation = 90;
  sk.FindBone("body")->scale = {2, 1};
  sk.scale = {-1, 1};  // flipped, as a bird facing the other way
  sk.UpdateWorldTransform();
  const engine::Bone* head = sk.FindBone("head");
  // body at (1, 0) flipped to (-1, 0); its x axis points up and is twice as long.
  EXPECT_NEAR(head->world.x, -1, 1e-5f);
  // The head lies 2 along the body's x axis, which the scale of 2 stretches to 4, straight up from
  // the body at y = 0.
  EXPECT_NEAR(head->world.y, 4, 1e-5f);
  // Going out and back must return the same point even though the flip mirrors the axes and the
  // scale is uneven, so the inverse can't treat the transform as a plain rotation.
  const Vector2 back = head->WorldToLocal(head->LocalToWorld({0.3f, -0.7f}));
  EXPECT_NEAR(back.x, 0.3f, 1e-5f);
  EXPECT_NEAR(back.y, -0.7f, 1e-5f);
}

TEST(Skeleton, BoneCanBePlacedAtASkeletonSpacePoint) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  sk.FindBone("body")->rotation = 30;
  // Brings the 30 degree rotation into the world transforms before a skeleton-space point is
  // turned into the head's local position.
  sk.UpdateWorldTransform();
  engine::Bone* head = sk.FindBone("head");
  sk.SetBoneSkeletonPosition(*head, {-3, 5});
  // Works the world position out again from the local pose, so the checks pass only if the
  // placement was stored there and not just written into the world values.
  sk.UpdateWorldTransform();
  EXPECT_NEAR(head->world.x, -3, 1e-4f);
  EXPECT_NEAR(head->world.y, 5, 1e-4f);
}

TEST(Skeleton, SkinOverridesAttachmentAndTintsOverTheDefault) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  EXPECT_EQ(sk.FindSlot("body")->GetAttachment()->image, "");
  ASSERT_TRUE(sk.SetSkin("pigeon"));
  EXPECT_EQ(sk.FindSlot("body")->GetAttachment()->image, "body_pigeon");
  // The pigeon skin has no head of its own: the default one shows, tinted.
  ASSERT_NE(sk.FindSlot("head")->GetAttachment(), nullptr);
  EXPECT_EQ(sk.FindSlot("head")->GetAttachment()->shape, engine::ShapeKind::Circle);
  const engine::Color head = sk.FinalColor(data->FindSlotIndex("head"));
  EXPECT_NEAR(head.g, 0, 1e-6f);
  EXPECT_NEAR(head.a, 128 / 255.0f, 1e-6f);
  // FinalColor takes in the skeleton's colour when it is called, so no update is needed between
  // this change and the check.
  sk.color = engine::Color::black();
  EXPECT_EQ(sk.FinalColor(data->FindSlotIndex("body")), engine::Color::black()) << "silhouette";
}

TEST(Skeleton, UnknownSkinWarnsAndKeepsTheWornOne) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  ASSERT_TRUE(sk.SetSkin("pigeon"));
  engine::LogCapture capture;
  EXPECT_FALSE(sk.SetSkin("dodo"));
  EXPECT_EQ(sk.SkinName(), "pigeon");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "skeleton \"tiny\": no skin named \"dodo\"; keeping skin \"pigeon\""));
  EXPECT_EQ(sk.FindBone("nope"), nullptr);
}

TEST(Skeleton, CustomSkinClonesAnAttachmentWithAnotherImage) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  const int body = data->FindSlotIndex("body");
  const engine::Attachment* source = data->FindSkin("pigeon")->GetAttachment(body, "body");
  ASSERT_NE(source, nullptr);
  engine::Skin custom("custom skin");
  // A copy is edited because the source belongs to the shared rig data; the last check below finds
  // the pigeon image there unchanged.
  engine::Attachment clone = *source;
  clone.image = "body_army2";
  custom.SetAttachment(body, "body", clone);
  // The skeleton takes the skin over by move, so `custom` is not used after this.
  sk.SetSkin(std::move(custom));
  EXPECT_EQ(sk.SkinName(), "custom skin");
  EXPECT_EQ(sk.FindSlot("body")->GetAttachment()->image, "body_army2");
  EXPECT_EQ(sk.FindSlot("body")->GetAttachment()->color, source->color);
  // A copy keeps its own skin; switching the original back leaves the copy dressed.
  Skeleton copy = sk;
  ASSERT_TRUE(sk.SetSkin("pigeon"));
  EXPECT_EQ(copy.FindSlot("body")->GetAttachment()->image, "body_army2");
  EXPECT_EQ(sk.FindSlot("body")->GetAttachment()->image, "body_pigeon");
}

TEST(Skeleton, HiddenSlotAndUnknownAttachmentShowNothing) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  const int head = data->FindSlotIndex("head");
  sk.SetAttachment(head, "");
  EXPECT_EQ(sk.Slots()[head].GetAttachment(), nullptr);
  sk.SetAttachment(head, "no_such_attachment");
  EXPECT_EQ(sk.Slots()[head].GetAttachment(), nullptr);
  sk.SetAttachment(99, "head");  // out of range: ignored
  // Undoes the unknown name set above, and would fail here if the call with slot 99 had damaged
  // the slots.
  sk.SetToSetupPose();
  EXPECT_EQ(sk.Slots()[head].AttachmentName(), "head");
}

// The setup pose is taken every frame; whatever changed the slots in between (a skin, a
// hidden slot, a copy) must show in the next one.
TEST(Skeleton, SetupPoseFollowsEveryChangeBetweenFrames) {
  auto data = anim_test::LoadRig();
  Skeleton sk(*data);
  const int body = data->FindSlotIndex("body"), head = data->FindSlotIndex("head");
  sk.SetToSetupPose();
  // The second pose finds nothing changed since the first, so the steps below also show that a
  // repeated pose doesn't hide a later change.
  sk.SetToSetupPose();
  EXPECT_EQ(sk.Slots()[body].GetAttachment()->image, "");
  ASSERT_TRUE(sk.SetSkin("pigeon"));
  sk.SetToSetupPose();
  EXPECT_EQ(sk.Slots()[body].GetAttachment()->image, "body_pigeon");
  sk.SetAttachment(head, "");
  sk.SetAttachment(body, "no_such_attachment");
  sk.SetToSetupPose();
  ASSERT_NE(sk.Slots()[head].GetAttachment(), nullptr);
  EXPECT_EQ(sk.Slots()[body].GetAttachment()->image, "body_pigeon");
  // Copied while both wear the pigeon skin; after the original changes, each must pose from its
  // own skin.
  Skeleton copy = sk;
  ASSERT_TRUE(sk.SetSkin("default"));
  sk.SetToSetupPose();
  copy.SetToSetupPose();
  EXPECT_EQ(sk.Slots()[body].GetAttachment()->image, "");
  EXPECT_EQ(copy.Slots()[body].GetAttachment()->image, "body_pigeon");
}

}  // namespace
