// The player's body in its poses: crouched in cover the whole head stays
// below the 1.2 m cover walls of the levels, whatever else the mover has
// left set ("Run" after settling, "Cover" while sliding in); standing, the
// head clears the wall so the player can shoot over it.
#include "KitFixture.h"

namespace fc::test {
namespace {

constexpr float kWallHeight = 1.2f;

class KitBodyPoseTest : public KitFixture {
  protected:
    GameObject& Head() { return *body->head.Get(); }
    // The top of the head's sphere: its centre plus its largest half-extent
    // (the bones above it keep a unit scale).
    float HeadTop() {
        for (Transform* child : Head().transform.Children()) {
            const Transform& mesh = *child;
            Vec3 half = mesh.LocalScale() * 0.5f;
            return mesh.Position().y + std::max({half.x, half.y, half.z});
        }
        return Head().transform.Position().y;
    }
    void SetPose(bool crouched, bool run, bool cover) {
        if (walker->crouched != crouched) Tap(input->crouchHold);
        animator->SetBool("Run", run);
        animator->SetBool("Cover", cover);
        Run(1.0);  // every pose weight has eased to its target
    }
};

TEST_F(KitBodyPoseTest, CrouchedTheHeadStaysBelowTheWallWithOrWithoutRun) {
    Build();
    ASSERT_NE(body->head.Get(), nullptr);
    ASSERT_FALSE(Head().transform.Children().empty()) << "the head carries its sphere";
    struct Case {
        const char* name;
        bool crouched, run, cover;
        bool belowWall;
    };
    const Case cases[] = {
        {"settled in cover: crouched, Run still set", true, true, false, true},
        {"crouched, nothing else set", true, false, false, true},
        {"sliding in: crouched with Cover", true, false, true, true},
        {"standing", false, false, false, false},
        {"standing, Run set", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPose(c.crouched, c.run, c.cover);
        ASSERT_EQ(animator->GetInteger("MoveState") == KitPlayerBody::kMoveCrouched, c.crouched);
        float bone = Head().transform.Position().y;
        float top = HeadTop();
        if (c.belowWall) {
            EXPECT_LT(bone, kWallHeight);
            EXPECT_LT(top, kWallHeight - 0.05f) << "the whole head, with a margin";
        } else {
            EXPECT_GT(bone, kWallHeight + 0.2f);
        }
    }
}

TEST_F(KitBodyPoseTest, CrouchedWithRunSetTheLegsHoldStill) {
    Build();
    SetPose(true, true, false);
    GameObject* leg = animator->GetBone(HumanBone::LegL).Get();
    ASSERT_NE(leg, nullptr);
    Quat before = leg->transform.LocalRotation();
    float lowest = HeadTop();
    float highest = lowest;
    for (int i = 0; i < 60; ++i) {
        Step(1);
        lowest = std::min(lowest, HeadTop());
        highest = std::max(highest, HeadTop());
    }
    EXPECT_GT(std::fabs(glm::dot(before, leg->transform.LocalRotation())), 0.99999f)
        << "no stride in cover";
    EXPECT_LT(highest - lowest, 1e-4f) << "no run bounce";
}

}  // namespace
}  // namespace fc::test
