// The cloud transition as the BootScene carries it: the clouds close in over the clip, also while
// the world is paused, open backwards at half speed, and a later copy of the canvas goes at once
// while the first keeps playing.

#include "tests/game/core/GameSceneFixture.h"

#include "game/ui/canvas/CloudCover.h"
#include "game/ui/canvas/TransitionCanvas.h"

namespace gamecore_tests {
namespace {

class TransitionCanvasTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        world_ = std::make_unique<engine::World>();
        engine::SceneManager::LoadScene("BootScene");
        world_->Step(kFrame);
        transition_ = TransitionCanvas::Instance();
        ASSERT_NE(transition_, nullptr);
        cover_ = transition_->GetComponent<CloudCover>();
        ASSERT_NE(cover_, nullptr);
        ASSERT_EQ(cover_->clouds.size(), 2u);
        left_ = cover_->clouds[0].get();
        closedLeft_ = left_->anchoredPosition + glm::vec2(440.0f, 0.0f);  // the content place, open now
    }
    void TearDown() override {
        world_.reset();
        GameSceneFixture::TearDown();
    }
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) world_->Step(kFrame);
    }
    float Alpha() const { return transition_->cg->alpha; }

    std::unique_ptr<engine::World> world_;
    TransitionCanvas* transition_ = nullptr;
    CloudCover* cover_ = nullptr;
    engine::RectTransform* left_ = nullptr;
    glm::vec2 closedLeft_{0.0f};
};

TEST_F(TransitionCanvasTest, TheCloudsCloseInOverTheClipEvenInAPausedWorldAndOpenBackwardsAtHalfSpeed) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(cover_->closed(), 0.0f);
    EXPECT_FALSE(transition_->cg->blocksRaycasts);

    engine::Time::SetTimeScale(0.0f);  // a scene change starts from a paused screen
    transition_->PlayClouds();
    Run(0.25);
    EXPECT_GT(cover_->closed(), 0.3f);
    EXPECT_LT(cover_->closed(), 0.7f);
    EXPECT_GT(left_->anchoredPosition.x, closedLeft_.x - 440.0f) << "on its way in";
    EXPECT_LT(left_->anchoredPosition.x, closedLeft_.x);
    Run(0.3);
    EXPECT_EQ(cover_->closed(), 1.0f);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(transition_->cg->blocksRaycasts) << "nothing under the clouds takes a press";
    EXPECT_NEAR(left_->anchoredPosition.x, closedLeft_.x, 1e-3f);

    transition_->ReverseClouds();
    Run(0.5);  // half of the clip's 0.5 s at half speed
    EXPECT_NEAR(cover_->closed(), 0.5f, 0.05f);
    Run(0.55);
    EXPECT_EQ(cover_->closed(), 0.0f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_NEAR(left_->anchoredPosition.x, closedLeft_.x - 440.0f, 1e-3f) << "back off screen";
}

TEST_F(TransitionCanvasTest, ACopyInALaterSceneGoesAtOnceAndTheFirstKeepsPlaying) {
    transition_->PlayClouds();
    Run(0.2);
    const float before = cover_->closed();
    engine::SceneManager::LoadScene("BootScene");  // a later scene with its own copy
    world_->Step(kFrame);
    world_->Step(kFrame);
    EXPECT_EQ(engine::Object::FindObjectsOfType<TransitionCanvas>().size(), 1u);
    EXPECT_EQ(TransitionCanvas::Instance(), transition_);
    EXPECT_GT(cover_->closed(), before);
    Run(0.4);
    EXPECT_EQ(cover_->closed(), 1.0f);
}

}  // namespace
}  // namespace gamecore_tests
