#pragma once
// The values an enumeration saved or read from content as a number may take. Every such
// enumeration declares them once, next to itself:
//
//     enum class Team { Red = 0, Blue = 1 };
//     template <> struct engine::EnumRange<Team> { static constexpr long long first = 0, last = 1; };
//
// A number outside first..last is refused like any number out of its member's range (Fields.h).
// Enumerations read by name declare EnumNames instead (engine/ui/UiCodecs.h).

namespace engine {

template <class T>
struct EnumRange;

}  // namespace engine
