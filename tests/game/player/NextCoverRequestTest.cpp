// Next-cover requests that arrive while the player is still moving: the
// wave manager hands over when a point's last soldier dies, whether the
// player is running there, sliding in or leaning out. Each request is kept
// and carried out once the move has settled, so the player never falls a
// point behind the level and the last point still completes the mission.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace fc::test {
namespace {

enum class Phase { Run, Slide, Lean };

struct LateRequest {
    const char* name;
    Phase phase;   // what the player is doing when the requests come
    int point;     // of three: the one being reached (Run, Slide) or held (Lean)
    int requests;  // hand-overs in that moment
};

void PrintTo(const LateRequest& c, std::ostream* os) {
    *os << c.name;
}

class NextCoverRequestTest : public PlayerFixture,
                             public ::testing::WithParamInterface<LateRequest> {
  protected:
    bool CompleteScreenOpen() const { return ScreenOpen(gc->uiController->missionCompleted); }
    // Mission-complete requests: each plays the completion sound once.
    size_t CompletionRequests() const {
        auto p = Played();
        const std::string complete =
            "sound" + std::to_string(static_cast<int>(SoundType::LevelComplete));
        return static_cast<size_t>(std::count(p.begin(), p.end(), complete));
    }
    bool Settled() const { return InCover() && !input->nextPath; }
    bool InPhase(Phase phase) const {
        switch (phase) {
            case Phase::Run:
                return input->playerState == PlayerState::Run;
            case Phase::Slide:
                // Crouching into the cover: the settle's waits have begun.
                return input->playerState == PlayerState::Slide && input->crouchHold;
            case Phase::Lean:
                return input->playerState == PlayerState::Aiming && input->nextPath;
        }
        return false;
    }
    // Steps frames until `done` holds (false after `seconds`), noting every
    // point the player settles at on the way.
    bool RunNoting(const std::function<bool()>& done, double seconds = 30.0) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            driver.StepFrames(1, kFrame);
            bool onRoute = input->currentPoint < static_cast<int>(input->coverPoints.size());
            if (onRoute && Settled() &&
                (settledAt.empty() || settledAt.back() != input->currentPoint)) {
                settledAt.push_back(input->currentPoint);
            }
            if (done()) return true;
        }
        return false;
    }
    // The wave manager's hand-over of the point the player holds, once settled there.
    void ClearHeldPoint() {
        ASSERT_TRUE(RunNoting([&] { return Settled(); }))
            << "never settled at point " << input->currentPoint;
        gc->OnNextCover();
        ++handedOver;
    }

    std::vector<int> settledAt;
    int handedOver = 0;  // points whose waves are done
};

TEST_P(NextCoverRequestTest, RequestsDuringAMoveAreCarriedOutWhenItSettles) {
    const LateRequest& c = GetParam();
    // The mission controller starts the route; the points before the case's
    // are cleared once the player holds them.
    for (int i = 0; i < c.point; ++i) ASSERT_NO_FATAL_FAILURE(ClearHeldPoint());
    if (c.phase == Phase::Lean) {
        ASSERT_TRUE(RunNoting([&] { return Settled(); }));
        input->RightDestination();
    }
    ASSERT_TRUE(RunNoting([&] { return InPhase(c.phase); }))
        << "never reached the moment of the case";
    EXPECT_EQ(input->currentPoint, c.point);
    for (int i = 0; i < c.requests; ++i) gc->OnNextCover();
    handedOver += c.requests;
    EXPECT_EQ(input->PendingNextRequests(), c.requests) << "kept, not yet carried out";
    EXPECT_EQ(input->currentPoint, c.point) << "the move under way is finished first";

    // The rest of the route: each point cleared once the player holds it.
    bool ended = RunNoting(
        [&] {
            bool holdsUnclearedPoint = Settled() && input->PendingNextRequests() == 0 &&
                                       input->currentPoint == handedOver && handedOver < 3;
            if (holdsUnclearedPoint) {
                gc->OnNextCover();
                ++handedOver;
            }
            return CompleteScreenOpen();
        },
        120.0);
    ASSERT_TRUE(ended) << "the mission never completed; player at point " << input->currentPoint;
    EXPECT_EQ(input->currentPoint, 3) << "past the last point";
    EXPECT_EQ(input->PendingNextRequests(), 0);
    EXPECT_EQ(settledAt, (std::vector<int>{0, 1, 2}))
        << "every point reached and settled at, in order";
    EXPECT_EQ(CompletionRequests(), 1u) << "the mission completes once";
}

INSTANTIATE_TEST_SUITE_P(Moves, NextCoverRequestTest,
                         ::testing::Values(LateRequest{"FirstRun", Phase::Run, 0, 1},
                                           LateRequest{"RunToMiddle", Phase::Run, 1, 1},
                                           LateRequest{"SlideAtMiddle", Phase::Slide, 1, 1},
                                           LateRequest{"LeanAtMiddle", Phase::Lean, 1, 1},
                                           LateRequest{"RunToLast", Phase::Run, 2, 1},
                                           LateRequest{"SlideAtLast", Phase::Slide, 2, 1},
                                           LateRequest{"LeanAtLast", Phase::Lean, 2, 1},
                                           LateRequest{"TwoDuringRunToMiddle", Phase::Run, 1, 2},
                                           LateRequest{"TwoDuringLeanAtMiddle", Phase::Lean, 1, 2}),
                         [](const ::testing::TestParamInfo<LateRequest>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace fc::test
