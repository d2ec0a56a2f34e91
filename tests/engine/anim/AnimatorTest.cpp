// Animator parameters, triggers, layer weights and rig bones.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Checks the Animator as a store of parameters, layer weights and bone lookups, with nothing else
// in the world that reads them. The fixture builds one body with the standard humanoid bones and
// declares a few parameters of different kinds, so tests can set declared names against unknown
// and mistyped ones. Bones are created before the Animator is added, which lets it find them
// without a RebindBones call. Bad writes are judged by the captured log, good ones by reading the
// value back.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::SetEcho(false);
        GameObject& body = world.CreateObject("Body");
        HumanRig().CreateBones(world, body);
        animator = &body.AddComponent<Animator>();
        animator->AddBool("Run");
        animator->AddInt("MoveState");
        animator->AddFloat("Type");
        animator->AddTrigger("Jump");
        animator->AddTrigger("Victory");
    }
    World world;
    HeadlessDriver driver{world};
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    animator->SetTrigger("Jump");
    // Two seconds of frames: time alone must not clear a trigger.
    driver.StepFrames(120);
    EXPECT_TRUE(animator->IsTriggerSet("Jump")) << "nothing consumed it";
    EXPECT_TRUE(animator->ConsumeTrigger("Jump"));
    EXPECT_FALSE(animator->ConsumeTrigger("Jump")) << "a trigger fires one transition";
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));

    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    EXPECT_FALSE(animator->ConsumeTrigger("Jump"));

    // Game code also clears a trigger as a bool.
    animator->SetTrigger("Victory");
    // A trigger can be read and cleared through the bool calls, and both views share one state.
    EXPECT_TRUE(animator->GetBool("Victory"));
    animator->SetBool("Victory", false);
    EXPECT_FALSE(animator->IsTriggerSet("Victory"));
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndTheBaseLayerStaysFull) {
    LogCapture log;
    animator->AddLayer("Upper");
    // The base layer is 0 and Upper is 1, so Fall gets index 2. A layer added without a weight
    // starts at 0.
    EXPECT_EQ(animator->AddLayer("Fall"), 2);
    animator->AddLayer("Move", 0.25f);
    EXPECT_EQ(animator->LayerCount(), 4);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(3), 0.25f);

    animator->SetLayerWeight(3, 1.0f);
    animator->SetLayerWeight(2, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(3), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.5f);
    animator->SetLayerWeight(2, 1.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1.0f);
    animator->SetLayerWeight(2, -1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.0f);
    // A write to the base layer is ignored and, like the clamped writes above, leaves no log line.
    animator->SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_TRUE(log.Entries().empty());

    // Two bad writes to the same layer give one line. Reads outside the range, 7 or -1, return 0
    // and log nothing.
    animator->SetLayerWeight(7, 1.0f);
    animator->SetLayerWeight(7, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(7), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(-1), 0.0f);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasError("Animator on 'Body': no layer 7 (it has 4)"));
}

TEST_F(AnimatorTest, UnknownOrMismatchedNamesReadDefaultsAndWritesLogOncePerName) {
    LogCapture log;
    // Reads: defaults, no lines.
    EXPECT_FALSE(animator->GetBool("Crouch"));
    EXPECT_EQ(animator->GetInteger("Ammo"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
    EXPECT_FALSE(animator->ConsumeTrigger("Hit"));
    EXPECT_TRUE(log.Entries().empty());

    // Three rounds of four bad writes are twelve calls, but only four lines are expected, one for
    // each name.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Crouch", true);
        animator->SetTrigger("Hit");
        animator->SetInteger("Run", 2);  // declared as a bool
        animator->SetFloat("MoveState", 1.0f);
    }
    EXPECT_FALSE(animator->HasParameter("Crouch")) << "writing creates nothing";
    EXPECT_FALSE(animator->GetBool("Crouch"));
    // A write of the wrong kind must leave the declared parameter at its old value instead of
    // converting it.
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_EQ(animator->GetInteger("MoveState"), 0);
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_TRUE(log.HasError("Animator on 'Body': no parameter 'Crouch'"));
    EXPECT_TRUE(log.HasError("Animator on 'Body': no parameter 'Hit'"));
    EXPECT_TRUE(log.HasError("Animator on 'Body': parameter 'Run' is a Bool, not an Int"));
    EXPECT_TRUE(log.HasError("Animator on 'Body': parameter 'MoveState' is an Int, not a Float"));

    // Declared names of the right kind work as usual.
    animator->SetInteger("MoveState", 2);
    animator->SetFloat("Type", 1.0f);
    EXPECT_EQ(animator->GetInteger("MoveState"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Type"), 1.0f);
}

TEST_F(AnimatorTest, HumanoidBonesAreFoundByNameOrReadEmpty) {
    Handle<GameObject> head = animator->GetBone(HumanBone::Head);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name, "Head");
    // Compares addresses, so the head must hang directly under the very chest bone the Animator
    // returns.
    EXPECT_EQ(head->transform.Parent(), &animator->GetBone(HumanBone::Chest)->transform);
    EXPECT_NEAR(head->transform.Position().y, 1.62f, 1e-5f);

    GameObject& crate = world.CreateObject("Crate");
    world.CreateObject("Lid", &crate.transform);
    // Crate's only child is Lid, which matches no standard bone name, so lookups give empty
    // handles.
    auto& plain = crate.AddComponent<Animator>();
    EXPECT_FALSE(plain.GetBone(HumanBone::Head));
    EXPECT_FALSE(plain.GetBone(HumanBone::Spine));

    // A rig with other names, bound again after its bones were added.
    plain.rig.boneNames[static_cast<size_t>(HumanBone::Head)] = "Lid";
    // Changing a name in the rig is followed by a new search, and Head then resolves to the Lid
    // object.
    plain.RebindBones();
    EXPECT_EQ(plain.GetBone(HumanBone::Head)->name, "Lid");
}

}  // namespace
}  // namespace fc::test
