/*
 * Computes easing curves in closed form and translates between eases and their names. Evaluate
 * first settles progress at or beyond both ends, so the formulas below see only values strictly
 * between 0 and 1. Many out and in-out curves are built by mirroring an in curve, or, for the
 * bounces, by mirroring the out curve. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each shifted to its own low point. They meet at height 1: at
// t = 1/d the first gives n/d² = 1, and at 2/d the second gives 0.25 + 0.75 = 1. Changing n, d or
// an offset alone would make the curve jump at a joint.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out curves run the "in" half on [0, 0.5] and the mirrored "out" half on [0.5, 1].
float Power(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

// One row per enumerator, searched in both directions. A new ease needs a row here and a larger
// array size as well as its case in Evaluate; without the row it could not be found by name, and
// EaseName would report it as Linear.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames = {{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN counts as the start
    if (t >= 1.0f) return 1.0f;
    constexpr float back = 1.70158f;
    constexpr float backInOut = back * 1.525f;
    // The elastic formulas multiply t by 10, so this factor gives one full sine wave for every 0.3
    // of t. The in-out pair multiplies by 20 and uses the next factor, giving a wave every 0.225.
    constexpr float elastic = 2.0f * kPi / 3.0f;
    constexpr float elasticInOut = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return Power(t, 3);
        case Ease::OutCubic: return 1.0f - Power(1.0f - t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return Power(t, 4);
        case Ease::OutQuart: return 1.0f - Power(1.0f - t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return Power(t, 5);
        case Ease::OutQuint: return 1.0f - Power(1.0f - t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // Tends to 2^-10, about 0.001, rather than 0 as t nears 0, so the exact start value comes
        // from the early return above. OutExpo has the same gap at its end.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // The circle formulas rely on t staying within [0, 1], which keeps the values under their
        // roots from going negative.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        // The two coefficients differ by 1, so the curve ends at 1 whatever the overshoot. It dips
        // below zero first: t = 0.25 gives about -0.064.
        case Ease::InBack: return (back + 1.0f) * t * t * t - back * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
        }
        // Both halves give 0.5 at the middle: the first reduces to 1 / 2, the second to (-1 + 2) /
        // 2.
        case Ease::InOutBack:
            return t < 0.5f
                       ? (Power(2.0f * t, 2) * ((backInOut + 1.0f) * 2.0f * t - backInOut)) / 2.0f
                       : (Power(2.0f * t - 2.0f, 2) * ((backInOut + 1.0f) * (t * 2.0f - 2.0f) + backInOut) + 2.0f) / 2.0f;
        // The phase offset puts the sine at -1 when t reaches 1, so the formula ends at 1 without
        // a jump.
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * elastic);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * elastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * elasticInOut)) / 2.0f
                       : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * elasticInOut)) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half replays the bounce at double speed and half height. At t = 0.25,
        // OutBounce(0.5) is 0.765625, so the result is about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

// The match is exact and case-sensitive, so "outquad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames)
        if (text == name) return ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, text] : kNames)
        if (e == ease) return text;
    return "Linear";
}

}  // namespace engine
