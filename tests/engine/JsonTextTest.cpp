// JSON text is parsed in one place, with a depth limit; every way text can fail comes back as an
// error that says where, never as an exception or a crash.

#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

namespace {

// Wraps inner in depth pairs of brackets: Nested(2) gives [[1]].
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, ParsesValidTextKeepingMemberOrder) {
    engine::ordered_json j;
    std::string error;
    // The key b stays ahead of a, which a sorting object would swap. 18446744073709551615 is 2^64
    // - 1 and would lose digits if it were held as a double.
    ASSERT_TRUE(engine::ParseJson(R"({"b":1,"a":[true,null,"x",-2,18446744073709551615,0.5],"c":{}})", j, error))
        << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(j.dump(), R"({"b":1,"a":[true,null,"x",-2,18446744073709551615,0.5],"c":{}})");
    ASSERT_TRUE(engine::ParseJson(Nested(engine::kMaxJsonDepth), j, error)) << "the limit itself is allowed";
    // The object takes one level itself, so only kMaxJsonDepth - 1 arrays fit inside it.
    ASSERT_TRUE(engine::ParseJson(R"({"k":)" + Nested(engine::kMaxJsonDepth - 1) + "}", j, error));
}

struct BadText {
    std::string text;
    std::string where;  // the start of the error
    std::string what;   // also in the error
};

TEST(JsonText, RefusesBadTextSayingWhereAndWhy) {
    // Columns count from 1. An overflow points at the number's first character; excess depth
    // points at the bracket that passes the limit, however much follows. After {"a": (5
    // characters) the 256th bracket is level 257, hence column 261, and the missing closing
    // brackets are never reached.
    const BadText cases[] = {
        {"{\"a\": 1,\n \"b\": }", "parse error at line 2, column 7", "syntax error"},
        {"", "parse error at line 1, column 1", "syntax error"},
        {"[1, 2] 3", "parse error at line 1, column 8", "syntax error"},
        {"{\"hp\": 1e400}", "parse error at line 1, column 8", "number overflow parsing '1e400'"},
        {"[0,\n -1e999]", "parse error at line 2, column 2", "number overflow"},
        {Nested(engine::kMaxJsonDepth + 1), "parse error at line 1, column 257", "nested deeper than 256 levels"},
        {"{\"a\":\n" + Nested(200000) + "}", "parse error at line 2, column 256", "nested deeper than 256 levels"},
        {R"({"a":)" + std::string(100000, '['), "parse error at line 1, column 261", "nested deeper than 256 levels"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Starts as a non-null value, so the null check proves that the failed call cleared it.
        engine::ordered_json j = 5;
        std::string error;
        EXPECT_FALSE(engine::ParseJson(c.text, j, error));
        EXPECT_TRUE(j.is_null()) << "nothing of refused text is kept";
        // rfind with position 0 can match only at the start, making this a prefix test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

}  // namespace
