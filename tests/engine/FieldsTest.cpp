/*
 * Checks how plain structs are written to and read from JSON through their Fields templates. Each
 * sample struct hands its member names and members to a visitor, and that one function serves both
 * writing and reading, so its call order sets the order of the output. Input text goes through
 * Parsed into a JsonReader, strict or lenient, and the struct is then inspected or written back
 * for comparison. The checks cover unknown members, values of the wrong kind and numbers a member
 * cannot hold.
 */
#include "engine/core/Fields.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/JsonText.h"
#include "engine/ui/UiCodecs.h"

namespace {

enum class Colour { Red, Green, Blue };

}  // namespace

// The specialisation has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed around it, and it must come before the first use that needs Colour's range.
template <>
struct engine::EnumRange<Colour> {
    static constexpr long long first = 0;
    // Inclusive, so Blue = 2 is accepted and 3 refused; an enumerator added after Blue needs a
    // higher last.
    static constexpr long long last = 2;
};

namespace {

struct Inner {
    std::string key;
    std::optional<std::string> name;
    template <class V> void Fields(V& v) { v("key", key); v("name", name); }
};

struct Outer {
    int count = 3;
    float ratio = 0.1f;
    Colour colour = Colour::Blue;
    std::vector<Inner> items;
    glm::vec3 where{1, 2, 3};
    template <class V> void Fields(V& v) {
        v("count", count); v("ratio", ratio); v("colour", colour); v("items", items); v("where", where);
    }
};

engine::ordered_json Parsed(const std::string& text) {
    engine::ordered_json j;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(text, j, error)) << error;
    return j;
}

TEST(Fields, WritesCompactJsonInDeclarationOrder) {
    Outer o;
    o.items.push_back({"cash", std::nullopt});
    // An enum is written as its number, an empty optional as null, and a float in the short form
    // 0.1 rather than with the longer digits it has as a double.
    EXPECT_EQ(engine::ToJsonText(o),
              R"({"count":3,"ratio":0.1,"colour":2,"items":[{"key":"cash","name":null}],"where":[1.0,2.0,3.0]})");
}

TEST(Fields, LenientReadKeepsDefaultsAndIgnoresUnknownMembers) {
    auto j = Parsed(R"({"count":7,"extra":true,"items":[{"key":"gems"}]})");
    Outer o;
    engine::JsonReader r(j, engine::JsonReader::Mode::Lenient);
    r.ReadRecord(o, j);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(o.count, 7);
    EXPECT_FLOAT_EQ(o.ratio, 0.1f);
    ASSERT_EQ(o.items.size(), 1u);
    EXPECT_EQ(o.items[0].key, "gems");
    EXPECT_FALSE(o.items[0].name.has_value());
}

TEST(Fields, StrictReadNamesUnknownFieldsAndBadValuesByPath) {
    auto j = Parsed(R"({"count":"x","items":[{"key":"a","bogus":1}]})");
    Outer o;
    engine::JsonReader r(j, engine::JsonReader::Mode::Strict, nullptr, "scene.json");
    r.ReadRecord(o, j);
    // Reading goes on past the first error, so one pass reports both. Members absent from the
    // text, such as ratio and name, are no error even in strict mode.
    ASSERT_EQ(r.errors().size(), 2u);
    EXPECT_EQ(r.errors()[0], "scene.json/count: expected an integer");
    EXPECT_EQ(r.errors()[1], "scene.json/items/0: unknown field \"bogus\"");
}


// One member of each numeric kind, none at its type's zero, so a value kept can be told from one
// read.
struct Numbers {
    std::int8_t i8 = 7;
    std::uint8_t u8 = 7;
    std::int16_t i16 = 7;
    int i32 = 7;
    unsigned u32 = 7;
    std::int64_t i64 = 7;
    std::uint64_t u64 = 7;
    float f = 7.5f;
    double d = 7.5;
    Colour colour = Colour::Green;
    engine::TextAlign align = engine::TextAlign::UpperRight;
    glm::vec2 xy{7.5f, 7.5f};
    template <class V> void Fields(V& v) {
        v("i8", i8); v("u8", u8); v("i16", i16); v("i32", i32); v("u32", u32); v("i64", i64); v("u64", u64);
        v("f", f); v("d", d); v("colour", colour); v("align", align); v("xy", xy);
    }
};

struct NumberCase {
    const char* member;
    const char* value;  // JSON text
    const char* read;   // the member written back after reading; null: refused
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.member << " = " << c.value; }

// 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; 4294967296 would likewise turn into
// 0, a valid Colour. An integer accepts a number with a fraction part only when it is whole, so
// 3.0 reads as 3 and 3.5 is refused. 9.3e18 is above the int64 limit of about 9.22e18, while
// -9.2233720368547758e18 is exactly -2^63 and fits. A value too small for a float becomes 0.0, one
// too large is refused. The align member takes names or numbers, colour only numbers.
const NumberCase kNumberCases[] = {
    {"i8", "-128", "-128"},        {"i8", "127", "127"},          {"i8", "128", nullptr},
    {"i8", "-129", nullptr},       {"u8", "255", "255"},          {"u8", "256", nullptr},
    {"u8", "-1", nullptr},         {"i16", "-32769", nullptr},    {"i32", "2147483647", "2147483647"},
    {"i32", "-2147483648", "-2147483648"},                        {"i32", "2147483648", nullptr},
    {"i32", "4294967297", nullptr},                               {"i32", "-4294967297", nullptr},
    {"i32", "1e300", nullptr},     {"i32", "-1e300", nullptr},    {"i32", "3.0", "3"},
    {"i32", "3.5", nullptr},       {"i32", "2147483648.0", nullptr},
    {"u32", "4294967295", "4294967295"},                          {"u32", "4294967296", nullptr},
    {"u32", "-1", nullptr},        {"u32", "-0.0", "0"},
    {"i64", "9223372036854775807", "9223372036854775807"},        {"i64", "9223372036854775808", nullptr},
    {"i64", "-9223372036854775808", "-9223372036854775808"},      {"i64", "9.3e18", nullptr},
    {"i64", "-9.2233720368547758e18", "-9223372036854775808"},
    {"u64", "18446744073709551615", "18446744073709551615"},      {"u64", "1.8446744073709552e19", nullptr},
    {"u64", "-1", nullptr},
    {"f", "3.4e38", "3.4e+38"},    {"f", "1e39", nullptr},        {"f", "-1e300", nullptr},
    {"f", "1e-50", "0.0"},         {"f", "12", "12.0"},           {"d", "1e300", "1e+300"},
    {"colour", "2", "2"},          {"colour", "0", "0"},          {"colour", "3", nullptr},
    {"colour", "-1", nullptr},     {"colour", "77", nullptr},     {"colour", "4294967296", nullptr},
    {"colour", "1.0", "1"},        {"colour", "\"Blue\"", nullptr},
    {"align", "\"MiddleCenter\"", "\"MiddleCenter\""},          {"align", "4", "\"MiddleCenter\""},
    {"align", "9", nullptr},       {"align", "18446744073709551616", nullptr},
    {"align", "18446744073709551615", nullptr},                   {"align", "\"Middle\"", nullptr},
    {"xy", "[1, 2]", "[1.0,2.0]"}, {"xy", "[1, 1e39]", nullptr},
};

class NumberRanges : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRanges, ContentRefusesWhatTheMemberCannotHoldAndSavedDataKeepsTheDefault) {
    const NumberCase& c = GetParam();
    // The value is pasted in as text, so the parser sees its exact spelling: i8 and 128 give
    // {"i8":128}, and 3.0 stays different from 3.
    const engine::ordered_json j = Parsed(std::string(R"({")") + c.member + R"(":)" + c.value + "}");
    const std::string before = engine::ToJsonValue(Numbers{})[c.member].dump();

    Numbers strict;
    engine::JsonReader content(j, engine::JsonReader::Mode::Strict, nullptr, "scene.json");
    content.ReadRecord(strict, j);
    Numbers lenient;
    engine::JsonReader saved(j, engine::JsonReader::Mode::Lenient);
    saved.ReadRecord(lenient, j);

    if (c.read) {
        EXPECT_TRUE(content.ok()) << ::testing::PrintToString(content.errors());
        EXPECT_TRUE(saved.ok()) << ::testing::PrintToString(saved.errors());
        EXPECT_EQ(engine::ToJsonValue(strict)[c.member].dump(), c.read);
        EXPECT_EQ(engine::ToJsonValue(lenient)[c.member].dump(), c.read);
        return;
    }
    // The error names the member (or the element of it that does not fit).
    ASSERT_EQ(content.errors().size(), 1u);
    // rfind with position 0 tests for a prefix, so an error on an element inside xy passes as
    // well.
    EXPECT_EQ(content.errors()[0].rfind(std::string("scene.json/") + c.member, 0), 0u) << content.errors()[0];
    ASSERT_EQ(saved.errors().size(), 1u);
    EXPECT_EQ(saved.errors()[0].rfind(std::string("/") + c.member, 0), 0u) << saved.errors()[0];
    // For xy with [1, 1e39] this means the first element is not taken over either: the member
    // stays [7.5,7.5].
    EXPECT_EQ(engine::ToJsonValue(lenient)[c.member].dump(), before) << "the member keeps its default";
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberRanges, ::testing::ValuesIn(kNumberCases));

TEST(Fields, OutOfRangeErrorsNameTheValueAndTheRange) {
    // The errors come in the order of the calls in Numbers::Fields (i32, f, colour), not in the
    // order of this text, where colour stands before f.
    const engine::ordered_json j = Parsed(R"({"i32":4294967297,"colour":77,"f":1e39})");
    Numbers n;
    engine::JsonReader r(j, engine::JsonReader::Mode::Strict);
    r.ReadRecord(n, j);
    EXPECT_EQ(r.errors(), (std::vector<std::string>{
                              "/i32: 4294967297 is out of range (-2147483648 to 2147483647)",
                              "/f: 1e+39 is out of range for a float",
                              "/colour: 77 is out of range (0 to 2)",
                          }));
}

struct Kinds {
    glm::quat turn = glm::quat(glm::radians(glm::vec3(0, 90, 0)));
    engine::Color tint{0.25f, 0.5f, 0.75f, 1.0f};
    std::optional<Inner> extra;
    // Holds an element by default, so a list emptied by a failed read would differ from one left
    // alone.
    std::vector<Inner> list{{"a", std::nullopt}};
    std::string label = "kept";
    int count = 3;
    template <class V> void Fields(V& v) {
        v("turn", turn); v("tint", tint); v("extra", extra); v("list", list); v("label", label); v("count", count);
    }
};

TEST(Fields, LenientReadKeepsTheDefaultOfEveryMemberOfTheWrongKindAndReadsTheRest) {
    // The arrays for turn and tint begin with a valid number, so a read that stored elements
    // before meeting the bad one would change the member.
    const engine::ordered_json j = Parsed(
        R"({"turn":[1,"x",3],"tint":[1,"x",0],"extra":5,"list":{"key":"b"},"label":12,"count":4,"unknown":1})");
    Kinds k;
    const std::string defaults = engine::ToJsonText(k);
    engine::JsonReader r(j, engine::JsonReader::Mode::Lenient);
    r.ReadRecord(k, j);
    EXPECT_EQ(k.count, 4);
    // count is the one member read successfully; putting its default back lets a single text
    // comparison cover all the others.
    k.count = 3;
    EXPECT_EQ(engine::ToJsonText(k), defaults);
    ASSERT_EQ(r.errors().size(), 5u) << ::testing::PrintToString(r.errors());
    const char* members[] = {"/turn: ", "/tint: ", "/extra: ", "/list: ", "/label: "};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.errors()[i].rfind(members[i], 0), 0u) << r.errors()[i];
}

}  // namespace
