/*
 * Checks the engine's date and time value against fixed texts and numbers: ISO text in both
 * directions, parts, Unix seconds, arithmetic, local time and the JSON codec. Many expected values
 * are written as text, so parsing and ToIsoString carry much of the checking. The round trips come
 * from a table with one test per row. Local time depends on the process-wide TZ variable, which a
 * fixture replaces before each of its tests and puts back afterwards.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// A failed parse is recorded and the test goes on with the default value, since ASSERT macros
// cannot be used in a function that returns something. The Z in the text is what makes the result
// UTC.
DateTime Utc(const char* text) {
    auto v = DateTime::Parse(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(DateTime());
}

struct RoundTrip {
    // Has to be in the exact form ToIsoString writes, as it is compared with the output; a
    // fraction there has no trailing zeros, so 500000 microseconds is .5.
    const char* text;
    int year, month, day, hour, minute, second, micro;
    DateTimeKind kind;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.text; }

class DateTimeRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(DateTimeRoundTrip, TextReadsBackToTheSameValueAndParts) {
    const RoundTrip& c = GetParam();
    auto parsed = DateTime::Parse(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Year(), c.year);
    EXPECT_EQ(parsed->Month(), c.month);
    EXPECT_EQ(parsed->Day(), c.day);
    EXPECT_EQ(parsed->Hour(), c.hour);
    EXPECT_EQ(parsed->Minute(), c.minute);
    EXPECT_EQ(parsed->Second(), c.second);
    EXPECT_EQ(parsed->Microsecond(), c.micro);
    EXPECT_EQ(parsed->kind(), c.kind);
    EXPECT_EQ(parsed->ToIsoString(), c.text);

    // Building from the parts bypasses the parser, so parts and text have to agree on one value.
    auto built = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.micro, c.kind);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(*built, *parsed);
}

// The rows include both ends of the range, a leap day and a time before 1970. Tests are named by
// index because GoogleTest names allow no dashes or colons.
INSTANTIATE_TEST_SUITE_P(
    Iso, DateTimeRoundTrip,
    testing::Values(RoundTrip{"0001-01-01T00:00:00", 1, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified},
                    RoundTrip{"2026-03-14T09:26:53Z", 2026, 3, 14, 9, 26, 53, 0, DateTimeKind::Utc},
                    RoundTrip{"2026-03-14T09:26:53.5Z", 2026, 3, 14, 9, 26, 53, 500000, DateTimeKind::Utc},
                    RoundTrip{"2024-02-29T23:59:59.000001Z", 2024, 2, 29, 23, 59, 59, 1, DateTimeKind::Utc},
                    RoundTrip{"1969-12-31T23:59:59.25Z", 1969, 12, 31, 23, 59, 59, 250000, DateTimeKind::Utc},
                    RoundTrip{"2000-03-01T00:00:00Z", 2000, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc},
                    RoundTrip{"9999-12-31T23:59:59.999999Z", 9999, 12, 31, 23, 59, 59, 999999, DateTimeKind::Utc}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return "case" + std::to_string(info.index); });

TEST(DateTime, DefaultIsTheMinimumDateWrittenWithoutFractionOrZone) {
    DateTime unset;
    EXPECT_TRUE(unset.IsMinValue());
    EXPECT_EQ(unset, DateTime::MinValue());
    EXPECT_EQ(unset.ToIsoString(), "0001-01-01T00:00:00");
    // 0001-01-01 lies 719162 days before 1970-01-01, and 719162 * 86400 = 62135596800.
    EXPECT_EQ(unset.ToUnixSeconds(), -62135596800);
}

TEST(DateTime, ParseRefusesTextThatIsNoDateTime) {
    // Among these, 1900 is no leap year because it divides by 100 but not by 400, the year 0 lies
    // below the minimum, and a point needs at least one digit after it.
    for (const char* bad : {"", "2026-03-14", "2026-03-14 09:26:53Z", "2023-02-29T00:00:00Z",
                            "1900-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z",
                            "2026-03-14T24:00:00Z", "2026-03-14T09:60:00Z", "2026-03-14T09:26:60Z",
                            "0000-12-31T00:00:00Z", "2026-03-14T09:26:53.Z", "2026-03-14T09:26:53Zjunk",
                            "2026-03-14T09:26:53+0200", "26-03-14T09:26:53Z", "2026-03-14T09:26:5aZ"}) {
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    }
}

TEST(DateTime, LongFractionsAreCutToMicroseconds) {
    DateTime v = Utc("2026-03-14T09:26:53.1234567Z");
    // The seventh digit is dropped; rounding would give 123457.
    EXPECT_EQ(v.Microsecond(), 123456);
    EXPECT_EQ(v.ToIsoString(), "2026-03-14T09:26:53.123456Z");
}

TEST(DateTime, UnixSecondsBothWays) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToIsoString(), "1970-01-01T00:00:00Z");
    EXPECT_EQ(DateTime::FromUnixSeconds(1700000000).ToIsoString(), "2023-11-14T22:13:20Z");
    EXPECT_EQ(Utc("2023-11-14T22:13:20.999Z").ToUnixSeconds(), 1700000000);
    // Before 1970 whole seconds round down, not toward zero.
    EXPECT_EQ(Utc("1969-12-31T23:59:59.25Z").ToUnixSeconds(), -1);
}

TEST(DateTime, AddingSecondsCarriesAcrossDaysMonthsAndYears) {
    // 59.5 + 0.75 = 60.25 seconds, which carries through minute, hour, day, month and year.
    EXPECT_EQ(Utc("2023-12-31T23:59:59.5Z").AddSeconds(0.75).ToIsoString(), "2024-01-01T00:00:00.25Z");
    EXPECT_EQ(Utc("2024-03-01T00:00:00Z").AddSeconds(-1).ToIsoString(), "2024-02-29T23:59:59Z");
    EXPECT_EQ(Utc("2026-01-01T00:00:00Z").AddSeconds(86400.0 * 365).ToIsoString(), "2027-01-01T00:00:00Z");
    // Out of range clamps to the ends instead of wrapping.
    EXPECT_TRUE(DateTime().AddSeconds(-10).IsMinValue());
    EXPECT_EQ(Utc("9999-12-31T23:59:59Z").AddSeconds(3600).ToIsoString(), "9999-12-31T23:59:59.999999Z");
}

TEST(DateTime, DifferencesInSeconds) {
    DateTime a = Utc("2026-03-14T09:26:53Z");
    DateTime b = Utc("2026-03-14T09:28:23.25Z");
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), 90.25);
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), -90.25);
    EXPECT_LT(a, b);
    EXPECT_DOUBLE_EQ(a.AddSeconds(1234.5).SecondsSince(a), 1234.5);
}

// Runs a test body with the device's time zone set to central Europe (+01:00, summer +02:00).
class DateTimeLocal : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned. hadTz_ records separately that TZ was set at all, so an empty value is not
        // restored as unset.
        if (tz) savedTz_ = tz;
        // In this POSIX form the offset counts west of Greenwich, so -1 is one hour ahead of UTC;
        // summer time runs from the last Sunday of March to the last Sunday of October. Spelling
        // out the rule needs no zone database.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

TEST_F(DateTimeLocal, LocalValuesCarryTheirOffsetAndReadBackAsTheSameInstant) {
    DateTime summerUtc = Utc("2026-07-01T10:00:00Z");
    DateTime summer = summerUtc.ToLocalTime();
    EXPECT_EQ(summer.kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToIsoString(), "2026-07-01T12:00:00+02:00");
    EXPECT_EQ(summer.ToUniversalTime(), summerUtc);
    EXPECT_EQ(summer.ToUnixSeconds(), summerUtc.ToUnixSeconds());
    EXPECT_EQ(summer.SecondsSince(summerUtc), 0.0);

    DateTime winter = Utc("2026-01-15T10:00:00.5Z").ToLocalTime();
    EXPECT_EQ(winter.ToIsoString(), "2026-01-15T11:00:00.5+01:00");

    for (const DateTime& v : {summer, winter}) {
        auto back = DateTime::Parse(v.ToIsoString());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, v);
    }
    // An offset from another zone names the same instant.
    auto other = DateTime::Parse("2026-07-01T05:00:00-05:00");
    ASSERT_TRUE(other.has_value());
    // 05:00 at five hours behind UTC is 10:00 UTC.
    EXPECT_EQ(other->ToUniversalTime(), summerUtc);
}

struct Stamped {
    DateTime when;
    template <class V> void Fields(V& v) { v("when", when); }
};

TEST(DateTime, JsonCodecWritesIsoTextAndRefusesOtherValues) {
    Stamped s{Utc("2026-03-14T09:26:53.5Z")};
    EXPECT_EQ(engine::ToJsonText(s), R"({"when":"2026-03-14T09:26:53.5Z"})");
    EXPECT_EQ(engine::ToJsonText(Stamped{}), R"({"when":"0001-01-01T00:00:00"})");

    auto good = engine::ordered_json::parse(R"({"when":"2000-01-02T03:04:05Z"})");
    Stamped read;
    engine::JsonReader r(good, engine::JsonReader::Mode::Lenient);
    r.ReadRecord(read, good);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(read.when, Utc("2000-01-02T03:04:05Z"));

    for (const char* bad : {R"({"when":"yesterday"})", R"({"when":12})", R"({"when":null})"}) {
        auto j = engine::ordered_json::parse(bad);
        // Starts at a value other than the default, so a refused member that was reset would be
        // noticed.
        Stamped kept{Utc("2000-01-02T03:04:05Z")};
        engine::JsonReader br(j, engine::JsonReader::Mode::Lenient);
        br.ReadRecord(kept, j);
        EXPECT_FALSE(br.ok()) << bad;
        EXPECT_EQ(kept.when, Utc("2000-01-02T03:04:05Z")) << bad;
    }
}

}  // namespace
