// A failed precondition logs one line, with the reason and the class and function it failed in,
// and leaves; a passing one neither logs nor works out its reason.

#include "engine/core/Precondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace precondition_tests {

// Shared by the whole program, so a test sets it to 0 before counting.
int reasonsBuilt = 0;
// Passed as the reason argument of the checks below; the count shows whether that argument was
// evaluated at all.
std::string Reason(const std::string& text) {
    ++reasonsBuilt;
    return text;
}

// Functions of several shapes, each giving back what the compiler names it.
struct Chest {
    std::string Open(int) const { return __PRETTY_FUNCTION__; }
    static std::string Make() { return __PRETTY_FUNCTION__; }
    // T is built from the function's text, so it has to be constructible from a C string; the test
    // uses std::string.
    template <class T> std::vector<T> Fill(const T&) { return {T(__PRETTY_FUNCTION__)}; }
    std::string FromLambda() {
        // The text is taken inside the lambda's own call operator, yet the place expected for it
        // is the enclosing Chest::FromLambda.
        return [] { return std::string(__PRETTY_FUNCTION__); }();
    }

    // The guarded actions: each counts how far it got.
    int opened = 0;
    void Unlock(bool hasKey) {
        ENSURE_OR_RETURN(hasKey, Reason("Chest: no key to open with"));
        ++opened;
    }
    int Coins(bool open) {
        // On failure the function returns the second argument, here -1, which can't be mistaken
        // for the 12 of a passing call.
        ENSURE_OR_RETURN_VALUE(open, -1, Reason("Chest: counted while shut"));
        return 12;
    }
};

// The parameter type brings angle brackets, a comma and further "::" into the text, none of which
// may end up in the place.
std::string FreeFunction(const std::vector<std::pair<int, int>>&) { return __PRETTY_FUNCTION__; }

TEST(PreconditionPlace, IsTheClassAndFunctionWhateverTheSignature) {
    struct Case {
        std::string pretty;
        std::string place;
    };
    // The place is at most the last two parts of the qualified name, without return type,
    // parameters or lambda suffix: QEL::ServicesManager::Init gives ServicesManager::Init. An
    // anonymous namespace is dropped, template arguments of the class stay, and text without
    // parentheses comes back whole.
    const Case cases[] = {
        // What this compiler writes.
        {Chest().Open(1), "Chest::Open"},
        {Chest::Make(), "Chest::Make"},
        {Chest().Fill<std::string>("x").front(), "Chest::Fill"},
        {Chest().FromLambda(), "Chest::FromLambda"},
        {FreeFunction({}), "precondition_tests::FreeFunction"},
        // Shapes spelled out.
        {"void PlayerProfile::InitializeGame()", "PlayerProfile::InitializeGame"},
        {"virtual void QEL::ServicesManager::Init(bool)", "ServicesManager::Init"},
        {"std::map<std::string, int> a::b::Table::Rows(const std::string&) const", "Table::Rows"},
        {"static T* Pool<T>::Take(int) [with T = Crate]", "Pool<T>::Take"},
        {"engine::Ref<Chest>& Ui::Slot(int)", "Ui::Slot"},
        {"DeathView::Initialize()::<lambda()>", "DeathView::Initialize"},
        {"int main(int, char**)", "main"},
        {"void {anonymous}::AddLayer(engine::LayerMask&, const std::string&)", "AddLayer"},
        {"no parentheses at all", "no parentheses at all"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::PreconditionPlace(c.pretty), c.place) << c.pretty;
}

TEST(Precondition, AFailedCheckLogsOneLineWithTheReasonAndPlaceAndLeaves) {
    Chest chest;
    testing_support::LogCapture log;
    reasonsBuilt = 0;
    // Passing checks come first, while the count and the log are still empty, so anything built or
    // logged here would show.
    chest.Unlock(true);
    EXPECT_EQ(chest.Coins(true), 12);
    EXPECT_EQ(chest.opened, 1);
    EXPECT_EQ(reasonsBuilt, 0) << "a passing check builds no reason";
    EXPECT_TRUE(log.Lines().empty());

    chest.Unlock(false);
    EXPECT_EQ(chest.opened, 1) << "the action ended at the check";
    EXPECT_EQ(chest.Coins(false), -1);
    // One reason for each failed check: the macro evaluates its argument once, not once for the
    // test and again for the log.
    EXPECT_EQ(reasonsBuilt, 2);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Chest: no key to open with (in Chest::Unlock)",
                                                      "Chest: counted while shut (in Chest::Coins)"}));
    // Counts lines of every level, so a failed check may not add a warning or a note beside its
    // error.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace precondition_tests
