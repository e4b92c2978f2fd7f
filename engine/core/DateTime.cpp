/*
 * Converts between a count of microseconds since 0001-01-01 and calendar fields, ISO text, Unix
 * time and the device's local clock. The calendar work goes through day numbers relative to 1970,
 * and the kind says whether the count is a UTC reading, a local one or unspecified. Comparisons,
 * differences and Unix seconds go through UtcMicros, which shifts local readings to UTC and takes
 * unspecified ones as they are. Invalid parts or text give an empty optional, while arithmetic and
 * conversions clamp to the supported range.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t kUnixEpochDays = 719'162;  // days from 0001-01-01 to 1970-01-01
constexpr int64_t kUnixEpochMicros = kUnixEpochDays * DateTime::kMicrosPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its end. 1970-01-01 becomes year 1969, day 306.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil. Day 0 gives era 4, day 135080 of the era, year 369 of the era, day
// 306 and month index 10, which is January 1; the March-based year 1969 then becomes 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; FromParts checks it before calling.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Rounds down where C++ division rounds toward zero: -1 / 1000000 gives 0, but one microsecond
// before 1970 belongs to second -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// This device's UTC offset in seconds at a UTC instant given in Unix seconds.
int64_t LocalOffsetAt(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // The offset is positive east of UTC. If the conversion fails it counts as 0, so local time
    // then equals UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view s, size_t& pos, size_t count, int& out) {
    // On failure neither pos nor out changes.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

void AppendPadded(std::string& out, int value, int width) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out.append(buf, static_cast<size_t>(n));
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int microsecond, DateTimeKind kind) {
    // The month is checked first because DaysInMonth relies on it. February 29 passes for 2000 but
    // not for 1900, and second 60 is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (microsecond < 0 || microsecond > 999'999) return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    int64_t micros = days * kMicrosPerDay + (int64_t{hour} * 3600 + minute * 60 + second) * kMicrosPerSecond +
                     microsecond;
    return DateTime(micros, kind);
}

DateTime DateTime::Clamped(int64_t micros, DateTimeKind kind) {
    if (micros < 0) micros = 0;
    if (micros > kMaxMicros) micros = kMaxMicros;
    return DateTime(micros, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    const int64_t limit = (kMaxMicros + kMicrosPerSecond) / kMicrosPerSecond;
    // Checked before multiplying, so that a huge input cannot overflow. Values that pass but still
    // lie beyond the range are clamped at the end.
    if (seconds < -kUnixEpochMicros / kMicrosPerSecond) return DateTime(0, DateTimeKind::Utc);
    if (seconds > limit) return DateTime(kMaxMicros, DateTimeKind::Utc);
    return Clamped(seconds * kMicrosPerSecond + kUnixEpochMicros, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMicros(int64_t micros) {
    // Compared against the shifted limits, since adding the epoch to an extreme input first could
    // overflow.
    if (micros < -kUnixEpochMicros) return DateTime(0, DateTimeKind::Utc);
    if (micros > kMaxMicros - kUnixEpochMicros) return DateTime(kMaxMicros, DateTimeKind::Utc);
    return DateTime(micros + kUnixEpochMicros, DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, month) ||
        !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, day) || !Expect(s, pos, 'T') ||
        !ReadDigits(s, pos, 2, hour) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, minute) ||
        !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, second))
        return std::nullopt;

    int micro = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Digits past the sixth are read but dropped, not rounded. The loop below scales short
            // fractions up: ".5" gives 5, then 500000.
            if (digits < 6) micro = micro * 10 + (s[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        for (size_t i = digits; i < 6; ++i) micro *= 10;
    }

    // Text without a suffix stays Unspecified, as nothing says which clock it was read from.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offsetSeconds = 0;
    bool hasOffset = false;
    if (pos < s.size()) {
        char c = s[pos];
        if (c == 'Z' || c == 'z') {
            kind = DateTimeKind::Utc;
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!ReadDigits(s, pos, 2, oh) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offsetSeconds = (int64_t{oh} * 3600 + om * 60) * (c == '-' ? -1 : 1);
            hasOffset = true;
        }
    }
    // The whole text must be used up, so trailing characters make it invalid.
    if (pos != s.size()) return std::nullopt;

    auto value = FromParts(year, month, day, hour, minute, second, micro, kind);
    if (!value) return std::nullopt;
    if (!hasOffset) return value;
    // An offset names an instant: take it to UTC, then to this device's clock.
    int64_t utc = value->micros_ - offsetSeconds * kMicrosPerSecond;
    // The parts can be in range while the instant is not: 0001-01-01T00:00:00+01:00 lies an hour
    // before the first representable moment.
    if (utc < 0 || utc > kMaxMicros) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

std::string DateTime::ToIsoString() const {
    std::string out;
    out.reserve(34);
    AppendPadded(out, Year(), 4);
    out += '-';
    AppendPadded(out, Month(), 2);
    out += '-';
    AppendPadded(out, Day(), 2);
    out += 'T';
    AppendPadded(out, Hour(), 2);
    out += ':';
    AppendPadded(out, Minute(), 2);
    out += ':';
    AppendPadded(out, Second(), 2);
    int micro = Microsecond();
    if (micro != 0) {
        std::string fraction;
        // Padded before the zeros are stripped, so the leading ones keep their place: 1500
        // microseconds become "001500", then "0015".
        AppendPadded(fraction, micro, 6);
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        out += '.';
        out += fraction;
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The offset is the local reading minus the UTC one. The sign is written separately, so
        // -12600 seconds come out as -03:30.
        int64_t offset = (micros_ - ToUniversalTime().micros_) / kMicrosPerSecond;
        out += offset < 0 ? '-' : '+';
        if (offset < 0) offset = -offset;
        AppendPadded(out, static_cast<int>(offset / 3600), 2);
        out += ':';
        AppendPadded(out, static_cast<int>(offset / 60 % 60), 2);
    }
    return out;
}

// Plain division and remainder are enough in these getters because the factories here keep the
// count at 0 or above.
int DateTime::Year() const { return CivilFromDays(micros_ / kMicrosPerDay - kUnixEpochDays).year; }
int DateTime::Month() const { return CivilFromDays(micros_ / kMicrosPerDay - kUnixEpochDays).month; }
int DateTime::Day() const { return CivilFromDays(micros_ / kMicrosPerDay - kUnixEpochDays).day; }
int DateTime::Hour() const { return static_cast<int>(micros_ % kMicrosPerDay / (3600 * kMicrosPerSecond)); }
// The remainder drops the larger units: 3725 seconds into a day leave 125 within the hour, which
// is minute 2, and 5 within the minute.
int DateTime::Minute() const { return static_cast<int>(micros_ % (3600 * kMicrosPerSecond) / (60 * kMicrosPerSecond)); }
int DateTime::Second() const { return static_cast<int>(micros_ % (60 * kMicrosPerSecond) / kMicrosPerSecond); }
int DateTime::Microsecond() const { return static_cast<int>(micros_ % kMicrosPerSecond); }

DateTime DateTime::ToUniversalTime() const {
    // An unspecified reading is taken as UTC already: its label changes but its count does not.
    if (kind_ != DateTimeKind::Local) return DateTime(micros_, DateTimeKind::Utc);
    // The offset depends on the instant; guess with the reading taken as UTC, then correct
    // once with the offset at the guessed instant (enough around daylight-saving changes).
    int64_t readingSeconds = FloorDiv(micros_ - kUnixEpochMicros, kMicrosPerSecond);
    int64_t offset = LocalOffsetAt(readingSeconds);
    // Say the offset goes from +1 to +2 hours at 01:00 UTC. A local reading of 01:30 first finds
    // +2, then looks at 23:30 UTC and finds +1, giving 00:30 UTC.
    int64_t second = LocalOffsetAt(readingSeconds - offset);
    if (second != offset) offset = second;
    return Clamped(micros_ - offset * kMicrosPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // An unspecified reading is treated as UTC here too, so it is shifted by the offset.
    int64_t offset = LocalOffsetAt(FloorDiv(micros_ - kUnixEpochMicros, kMicrosPerSecond));
    return Clamped(micros_ + offset * kMicrosPerSecond, DateTimeKind::Local);
}

int64_t DateTime::UtcMicros() const { return kind_ == DateTimeKind::Local ? ToUniversalTime().micros_ : micros_; }

// Rounds down, so half a second before 1970 is -1 and not 0.
int64_t DateTime::ToUnixSeconds() const { return FloorDiv(UtcMicros() - kUnixEpochMicros, kMicrosPerSecond); }

DateTime DateTime::AddSeconds(double seconds) const {
    double delta = std::round(seconds * static_cast<double>(kMicrosPerSecond));
    if (std::isnan(delta)) return *this;
    // The range is tested in double because casting an out-of-range or infinite value to an
    // integer is undefined. The sum itself is done in integers, as a double cannot hold every
    // microsecond count beyond about 285 years.
    double target = static_cast<double>(micros_) + delta;
    if (target <= 0.0) return DateTime(0, kind_);
    if (target >= static_cast<double>(kMaxMicros)) return DateTime(kMaxMicros, kind_);
    return Clamped(micros_ + static_cast<int64_t>(delta), kind_);
}

// Negative when `earlier` is in fact the later instant.
double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(UtcMicros() - earlier.UtcMicros()) / static_cast<double>(kMicrosPerSecond);
}

std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    if (auto c = a.UtcMicros() <=> b.UtcMicros(); c != 0) return c;
    // The kind breaks ties, so the same instant as UTC and as local time is ordered, not
    // equivalent.
    return a.kind_ <=> b.kind_;
}

}  // namespace engine
