// Format: "{0}", "{1}"… replaced by the arguments; text that names no argument stays as written,
// and a placeholder that names a missing argument is logged, never fatal.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace {

struct FormatCase {
    const char* pattern;
    const char* expected;
    bool logged;  // the pattern names an argument that is not there
};

TEST(Format, ReplacesPlaceholdersAndLogsTheOnesWithoutAnArgument) {
    const FormatCase cases[] = {
        {"{0} has {1} coins", "Ada has 12 coins", false},
        {"{1}{0}{1}", "12Ada12", false},
        {"no placeholder", "no placeholder", false},
        {"{} {x} {0", "{} {x} {0", false},  // not placeholders: kept as written
        {"{-1} {0 }", "{-1} {0 }", false},
        {"{2} left", "{2} left", true},
        {"{99999999999999999999} left", "{99999999999999999999} left", true},  // past any integer
        {"{18446744073709551616}", "{18446744073709551616}", true},             // 2^64
        {"{00} {001}", "Ada 12", false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        testing_support::LogCapture log;
        EXPECT_EQ(engine::Format(c.pattern, {"Ada", "12"}), c.expected);
        const auto errors = log.Errors();
        EXPECT_EQ(errors.size(), c.logged ? 1u : 0u);
        if (c.logged && !errors.empty()) {
            EXPECT_NE(errors[0].find(c.pattern), std::string::npos) << errors[0];
        }
    }
}

}  // namespace
