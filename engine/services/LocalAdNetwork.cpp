/*
 * Simulates an ad network with a small state machine per unit id and at most one ad on screen.
 * Loading moves a unit from None through Loading to Ready by a deferred call; showing it sets the
 * unit back to None and fills showing_. From then on Advance raises the display, revenue and
 * reward events, while Close, reached from input, a timer or a direct call, empties showing_ and
 * raises hidden. Event handlers may call back into this object, so showing_ is copied before
 * events are raised and tested again afterwards.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Scheduler.h"

namespace engine {
namespace {

const glm::vec4 kBackdrop{0.07f, 0.08f, 0.11f, 0.97f};
const glm::vec4 kBanner{0.98f, 0.76f, 0.18f, 1.0f};
const glm::vec4 kPanel{0.19f, 0.23f, 0.31f, 1.0f};
const glm::vec4 kBarTrack{0.30f, 0.33f, 0.40f, 1.0f};
const glm::vec4 kInk{0.07f, 0.08f, 0.11f, 1.0f};
const glm::vec4 kWhite{0.96f, 0.97f, 0.98f, 1.0f};
const glm::vec4 kGrey{0.66f, 0.70f, 0.76f, 1.0f};
const glm::vec4 kCloseButton{0.93f, 0.94f, 0.96f, 1.0f};

// The text is centred in the box given by position and size, so callers can pass a panel's or
// button's own rectangle.
UiText Label(const std::string& text, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color) {
    UiText t;
    t.text = text;
    t.position = position;
    t.size = size;
    t.fontSize = fontSize;
    t.color = color;
    t.align = TextAlign::MiddleCenter;
    return t;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings) : settings_(settings) {}

// Callers pass lambdas that capture this. Binding to lifetime_ drops them once the network is
// destroyed, so they never run on a dead object. A negative delay counts as 0.
void LocalAdNetwork::Later(double delay, std::function<void()> call) {
    Scheduler::Main().Defer(std::max(0.0, delay), std::move(call)).BindTo(lifetime_.Watch());
}

void LocalAdNetwork::InitializeSdk() {
    Later(settings_.initDelay, [this] {
        initialized_ = true;
        events_.sdkInitialized.Raise();
    });
}

AdInfo LocalAdNetwork::InfoFor(const std::string& unitId, bool rewarded) const {
    return AdInfo{unitId, kNetworkName, rewarded ? "REWARDED" : "INTER", 0.0};
}

void LocalAdNetwork::Load(Units& units, const std::string& unitId, bool rewarded) {
    // A unit seen for the first time is inserted as None, the enum's zero value, and so goes on to
    // load.
    UnitState& state = units[unitId];
    if (state != UnitState::None) return;  // loading, or already loaded
    state = UnitState::Loading;
    // The units reference points at one of this object's own maps, so it lives as long as the
    // bound call can run. The id is copied because the caller's string may be gone by then.
    Later(settings_.loadDelay, [this, &units, unitId, rewarded] {
        UnitState& now = units[unitId];
        if (now != UnitState::Loading) return;
        if (settings_.loadsFail) {
            // Back to None, so that the game can ask for this unit again after a failure.
            now = UnitState::None;
            const std::string why = "the simulated network serves no ads (loads fail by its setting)";
            if (rewarded) events_.rewardedLoadFailed.Raise(unitId, why);
            else events_.interstitialLoadFailed.Raise(unitId, why);
            return;
        }
        now = UnitState::Ready;
        if (rewarded) events_.rewardedLoaded.Raise(unitId, InfoFor(unitId, true));
        else events_.interstitialLoaded.Raise(unitId, InfoFor(unitId, false));
    });
}

void LocalAdNetwork::LoadRewardedAd(const std::string& unitId) { Load(rewarded_, unitId, true); }
void LocalAdNetwork::LoadInterstitial(const std::string& unitId) { Load(interstitials_, unitId, false); }

bool LocalAdNetwork::IsRewardedAdReady(const std::string& unitId) const {
    auto it = rewarded_.find(unitId);
    return !showing_ && it != rewarded_.end() && it->second == UnitState::Ready;
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& unitId) const {
    auto it = interstitials_.find(unitId);
    return !showing_ && it != interstitials_.end() && it->second == UnitState::Ready;
}

void LocalAdNetwork::Show(bool rewarded, const std::string& unitId) {
    // Both readiness checks are false while an ad is up, so this also refuses a second show. A
    // loaded unit refused for that reason stays Ready.
    const bool ready = rewarded ? IsRewardedAdReady(unitId) : IsInterstitialReady(unitId);
    if (!ready) {
        // Deferred even with no delay, so the caller's show call returns before its failure
        // handler runs.
        Later(0.0, [this, rewarded, unitId] {
            if (rewarded) events_.rewardedDisplayFailed.Raise(unitId, InfoFor(unitId, true));
            else events_.interstitialDisplayFailed.Raise(unitId, InfoFor(unitId, false));
        });
        return;
    }
    (rewarded ? rewarded_ : interstitials_)[unitId] = UnitState::None;  // a loaded ad is shown once
    // No event is raised here; the next Advance finds displayed false and announces the ad.
    showing_ = Showing{rewarded, unitId};
}

void LocalAdNetwork::ShowRewardedAd(const std::string& unitId) { Show(true, unitId); }
void LocalAdNetwork::ShowInterstitial(const std::string& unitId) { Show(false, unitId); }

void LocalAdNetwork::Advance(double dt) {
    if (!showing_) return;
    if (!showing_->displayed) {
        // Set before raising, so a handler that leads back into Advance cannot announce the ad
        // twice.
        showing_->displayed = true;
        const Showing now = *showing_;
        const AdInfo info = InfoFor(now.unit, now.rewarded);
        if (now.rewarded) events_.rewardedDisplayed.Raise(now.unit, info);
        else events_.interstitialDisplayed.Raise(now.unit, info);
        // Raised from the copies, so the revenue event follows even if a displayed handler has
        // just closed the ad.
        events_.adRevenuePaid.Raise(now.unit, info);
        if (!showing_) return;  // a handler closed it
    }
    // The first Advance counts its own time too. With rewardAfter at 5 and steps of 0.5 s, the
    // tenth call reaches 5.0 and earns the reward; with rewardAfter at 0, the first call both
    // displays and rewards.
    showing_->seconds += std::max(0.0, dt);
    if (showing_->rewarded && !showing_->rewardEarned && showing_->seconds >= settings_.rewardAfter) {
        showing_->rewardEarned = true;
        const std::string unit = showing_->unit;
        events_.rewardedReceivedReward.Raise(unit, InfoFor(unit, true));
        if (!showing_) return;
    }
    if (settings_.closesByItself) {
        // A rewarded ad waits for the reward flag, not for a time, so its hidden event comes after
        // the reward event, within the same Advance.
        const bool done = showing_->rewarded ? showing_->rewardEarned : showing_->seconds >= settings_.interstitialLength;
        if (done) Close();
    }
}

void LocalAdNetwork::Close() {
    if (!showing_) return;
    const Showing closed = *showing_;
    // Emptied before hidden is raised, so handlers see no ad up and can show the next one straight
    // away.
    showing_.reset();
    if (closed.rewarded) events_.rewardedHidden.Raise(closed.unit, InfoFor(closed.unit, true));
    else events_.interstitialHidden.Raise(closed.unit, InfoFor(closed.unit, false));
}

// On a 540 x 960 screen the margin is 22 and the size 130 x 58, giving a button from (388, 880) to
// (518, 938). The minimums of 120 x 52 keep it large enough to press on small screens. HandleInput
// and Draw both call this, so the pressed area matches the drawn one.
UiClip LocalAdNetwork::CloseButton(glm::vec2 screen) {
    const float margin = std::round(std::min(screen.x, screen.y) * 0.04f);
    const glm::vec2 size{std::max(120.0f, std::round(screen.x * 0.24f)), std::max(52.0f, std::round(screen.y * 0.06f))};
    const glm::vec2 max{screen.x - margin, screen.y - margin};
    return UiClip{max - size, max};
}

void LocalAdNetwork::HandleInput(const InputEvent& event, glm::vec2 screen) {
    if (!showing_) return;
    if (event.type == InputEvent::Type::KeyDown && event.key == "Escape") {
        Close();
        return;
    }
    // Only the release counts, wherever the press began, and a release exactly on the button's
    // edge closes the ad.
    if (event.type != InputEvent::Type::FingerUp) return;
    const UiClip button = CloseButton(screen);
    const glm::vec2 p = event.position;
    if (p.x >= button.min.x && p.x <= button.max.x && p.y >= button.min.y && p.y <= button.max.y) Close();
}

void LocalAdNetwork::Draw(DrawList& frame, glm::vec2 screen) const {
    if (!showing_) return;
    const Showing& s = *showing_;
    const float w = screen.x, h = screen.y;
    const float margin = std::round(std::min(w, h) * 0.04f);
    // The tighter axis sets the scale: 1080 x 1920 gives 2, 1080 x 960 gives 1, and smaller
    // screens stay at 1.
    const float unit = std::max(1.0f, std::min(w / 540.0f, h / 960.0f));  // 1 on the portrait default

    frame.AddRect(UiRect({0, 0}, {w, h}, kBackdrop));

    // The banner across the top says what this is before anything else.
    const UiClip close = CloseButton(screen);
    // The button's height plus a margin above and below, so 58 + 44 = 102 on a 540 x 960 screen.
    const float bannerHeight = close.max.y - close.min.y + 2 * margin;
    frame.AddRect(UiRect({0, h - bannerHeight}, {w, bannerHeight}, kBanner));
    // The width stops one margin short of the Close button: there, 388 - 44 = 344 from x = 22 ends
    // at 366.
    UiText banner = Label("<b>SIMULATED AD</b>", {margin, h - bannerHeight}, {close.min.x - 2 * margin, bannerHeight},
                          30 * unit, kInk);
    banner.align = TextAlign::MiddleLeft;
    frame.AddText(banner);

    frame.AddRect(UiRect(close.min, close.max - close.min, kCloseButton));
    frame.AddText(Label("Close", close.min, close.max - close.min, 26 * unit, kInk));

    frame.AddText(Label("Simulated ad", {margin, h * 0.66f}, {w - 2 * margin, 70 * unit}, 46 * unit, kWhite));
    frame.AddText(Label(s.rewarded ? "Rewarded video" : "Interstitial", {margin, h * 0.61f},
                        {w - 2 * margin, 40 * unit}, 28 * unit, kBanner));

    // The "video": a plain panel that names the ad unit, with the watch bar under it.
    const glm::vec2 panelPos{w * 0.1f, h * 0.33f};
    const glm::vec2 panelSize{w * 0.8f, h * 0.24f};
    frame.AddRect(UiRect(panelPos, panelSize, kPanel));
    frame.AddText(Label("No ad network was asked.\nNothing is earned or sent.", panelPos + glm::vec2(0, panelSize.y * 0.35f),
                        {panelSize.x, panelSize.y * 0.5f}, 22 * unit, kWhite));
    frame.AddText(Label("unit " + s.unit, panelPos, {panelSize.x, panelSize.y * 0.3f}, 18 * unit, kGrey));

    std::string status;
    if (s.rewarded) {
        // The floor avoids dividing zero by zero when rewardAfter is 0.
        const double length = std::max(settings_.rewardAfter, 1e-6);
        const float watched = static_cast<float>(std::clamp(s.seconds / length, 0.0, 1.0));
        const glm::vec2 barPos{panelPos.x, panelPos.y - 24 * unit};
        const glm::vec2 barSize{panelSize.x, 12 * unit};
        frame.AddRect(UiRect(barPos, barSize, kBarTrack));
        if (watched > 0.0f) frame.AddRect(UiRect(barPos, {barSize.x * watched, barSize.y}, kBanner));
        if (s.rewardEarned) status = "Reward earned: close the ad to collect it";
        else {
            // Rounds up, so 2.7 s left reads as 3. The tiny subtraction stops rounding noise just
            // above 3 from showing as 4, and the minimum of 1 keeps "0 s" off the screen until the
            // reward is earned.
            const int left = static_cast<int>(std::ceil(settings_.rewardAfter - s.seconds - 1e-9));
            status = "Reward in " + std::to_string(std::max(left, 1)) + " s";
        }
    } else {
        status = "Close the ad to go back to the game";
    }
    frame.AddText(Label(status, {margin, h * 0.22f}, {w - 2 * margin, 44 * unit}, 26 * unit, kWhite));
}

}  // namespace engine
