#pragma once
// A calendar date and time of day with microsecond precision, years 1 to 9999.
//
// The value is a count of microseconds since 0001-01-01T00:00:00 on its own clock plus the
// clock it was read on (its kind):
//   Utc          the reading of a UTC clock; written with a trailing "Z";
//   Local        the reading of this device's local clock; written with its UTC offset
//                ("+02:00"), so any device reads it back as the same instant;
//   Unspecified  no clock given; written with no suffix and treated as UTC where an instant
//                is needed. The default value, the minimum date (year 1, January 1, midnight),
//                is Unspecified: it stands for "never set".
//
// Text form (ISO 8601): "2026-03-14T09:26:53Z", fractional seconds only when non-zero, with
// trailing zeros dropped ("2026-03-14T09:26:53.5Z"). Parse reads that form back to the same
// value. The wall clock itself is engine/time/WallClock.h; nothing here reads it.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t kMicrosPerSecond = 1'000'000;
    static constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;
    // Microseconds from the minimum date to 9999-12-31T23:59:59.999999.
    static constexpr int64_t kMaxMicros = 3'652'059 * kMicrosPerDay - 1;

    // The minimum date, Unspecified.
    constexpr DateTime() = default;

    // A date-time from its parts; nullopt when a part is out of range (month 1-12, day within
    // the month, hour 0-23, minute and second 0-59, microsecond 0-999999, year 1-9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int microsecond = 0,
                                             DateTimeKind kind = DateTimeKind::Utc);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue(DateTimeKind kind = DateTimeKind::Unspecified) { return DateTime(kMaxMicros, kind); }

    // A UTC value from whole seconds since 1970-01-01T00:00:00Z (clamped to the range above).
    static DateTime FromUnixSeconds(int64_t seconds);
    // A UTC value from microseconds since 1970-01-01T00:00:00Z (clamped).
    static DateTime FromUnixMicros(int64_t micros);

    // Reads the ISO 8601 text this class writes. Also accepted: any number of fraction digits
    // (cut to microseconds), "z", and an offset "+hh:mm" / "-hh:mm" (read as a Local value).
    // nullopt when the text is not such a date-time.
    static std::optional<DateTime> Parse(std::string_view text);

    std::string ToIsoString() const;

    DateTimeKind kind() const { return kind_; }
    // Microseconds since the minimum date on this value's own clock.
    int64_t micros() const { return micros_; }
    bool IsMinValue() const { return micros_ == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Microsecond() const;

    // The same instant on the UTC clock (an Unspecified value is taken as UTC already).
    DateTime ToUniversalTime() const;
    // The same instant on this device's local clock (an Unspecified value is taken as UTC).
    DateTime ToLocalTime() const;

    // Whole seconds since 1970-01-01T00:00:00Z, rounded down (negative before 1970).
    int64_t ToUnixSeconds() const;

    // The value `seconds` later (earlier when negative), same kind, microseconds rounded to
    // nearest; clamped to the minimum and maximum dates.
    DateTime AddSeconds(double seconds) const;

    // Seconds from `earlier` to this instant (negative when this one is before it). Values of
    // different kinds are compared as instants.
    double SecondsSince(const DateTime& earlier) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    // Orders by instant; equal instants of different kinds are ordered by kind.
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b);

private:
    constexpr DateTime(int64_t micros, DateTimeKind kind) : micros_(micros), kind_(kind) {}
    static DateTime Clamped(int64_t micros, DateTimeKind kind);
    int64_t UtcMicros() const;

    int64_t micros_ = 0;  // 0 .. kMaxMicros
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Saved as its ISO 8601 text.
template <>
struct JsonCodec<DateTime> {
    static void Write(const DateTime& v, ordered_json& j, JsonWriter&) { j = v.ToIsoString(); }
    static void Read(DateTime& v, const ordered_json& j, JsonReader& r) {
        if (j.is_string()) {
            if (auto parsed = DateTime::Parse(j.get_ref<const std::string&>())) {
                v = *parsed;
                return;
            }
        }
        r.Error("expected an ISO 8601 date-time text");
    }
};

}  // namespace engine
