#pragma once

namespace engine {

// Frame times add up in double, so ten frames of 0.1 s make 0.9999999999999999 s. Something
// due within this margin of now counts as due, so a 1 s delay stepped in 0.1 s frames is due
// in the tenth frame, not the eleventh.
inline constexpr double kDueTolerance = 1e-6;

}  // namespace engine
