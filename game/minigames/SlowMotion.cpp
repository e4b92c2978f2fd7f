#include "game/minigames/SlowMotion.h"

namespace {

// One slow motion, for as long as the routine holding it lives (a stopped routine ends it too).
class Hold {
public:
    Hold(SlowMotion& slow, float scale) : slow_(slow) { slow_.Begin(scale); }
    ~Hold() { slow_.End(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    SlowMotion& slow_;
};

}  // namespace

void SlowMotion::Begin(float scale) {
    if (holds_ == 0) found_ = world_.time().timeScale;
    ++holds_;
    world_.time().timeScale = scale;
}

void SlowMotion::End() {
    if (holds_ == 0) return;
    --holds_;
    if (holds_ == 0) world_.time().timeScale = found_;
}

engine::Coroutine SlowMotion::For(float seconds, float scale) {
    Hold hold(SlowMotion::Of(engine::World::Current()), scale);
    co_await engine::WaitForSeconds{seconds};
}
