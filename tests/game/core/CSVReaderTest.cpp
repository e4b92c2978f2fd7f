/*
 * Checks the CSV parser by feeding it short literal texts and comparing the rows it returns with
 * expected kinds and text forms. One parameterised test walks a table of named cases for line
 * breaks, quoting, blank lines and number recognition. Separate tests then cover line numbers,
 * conversion between kinds, float formatting, the splitting helpers and a missing asset. No state
 * is shared between tests, so their order does not matter.
 */
#include "game/core/records/CSVReader.h"

#include <gtest/gtest.h>


namespace {

// A cell expectation: the column must be absent (kind 'x') or hold an integer ('i'), a float
// ('f') or text ('t') whose text form is `text`.
struct Cell {
    const char* column;
    char kind;
    const char* text;
};

// The outer list has one entry for each data row expected, and its size is checked; an inner list
// names only the cells worth checking, so an unlisted column can hold anything without failing the
// case.
struct TableCase {
    const char* name;
    const char* csv;
    std::vector<std::vector<Cell>> rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class CsvTable : public testing::TestWithParam<TableCase> {};

TEST_P(CsvTable, ReadsTheExpectedRowsAndCells) {
    const TableCase& c = GetParam();
    std::vector<CsvRow> rows = CSVReader::Parse(c.csv);
    // Must stop the test on a mismatch: the loop runs to rows.size() but also indexes c.rows,
    // which would be read past its end if the parser gave more rows.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const Cell& cell : c.rows[r]) {
            SCOPED_TRACE(std::string("row ") + std::to_string(r) + " column " + cell.column);
            const CsvValue* v = rows[r].Find(cell.column);
            if (cell.kind == 'x') {
                EXPECT_EQ(v, nullptr);
                continue;
            }
            ASSERT_NE(v, nullptr);
            // Checking all three predicates, not just the expected one, proves that a cell reports
            // a single kind.
            EXPECT_EQ(v->IsInt(), cell.kind == 'i');
            EXPECT_EQ(v->IsFloat(), cell.kind == 'f');
            EXPECT_EQ(v->IsText(), cell.kind == 't');
            EXPECT_EQ(v->ToText(), cell.text);
        }
    }
}

// KindsOfCells shows how kinds are chosen: 2e3 is a float although whole, and 3000000000 is a
// float because it exceeds the largest 32-bit integer, 2147483647. In the backslash case the C++
// escapes stand for two backslashes before dir and one before x, and all three are dropped, giving
// C:dirx.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvTable,
    testing::Values(
        TableCase{"TrailingLineBreakAddsNoRow", "a,b\n1,2\n", {{{"a", 'i', "1"}, {"b", 'i', "2"}}}},
        TableCase{"HeaderOnlyHasNoRows", "a,b,c", {}},
        TableCase{"HeaderAndLineBreakHasNoRows", "a,b,c\r\n", {}},
        TableCase{"EmptyTextHasNoRows", "", {}},
        TableCase{"KindsOfCells",
                  "n,f,t,neg,sci,big\n12,1.5,abc,-7,2e3,3000000000",
                  {{{"n", 'i', "12"}, {"f", 'f', "1.5"}, {"t", 't', "abc"}, {"neg", 'i', "-7"},
                    {"sci", 'f', "2000"}, {"big", 'f', "3000000000"}}}},
        TableCase{"QuotedCommaStaysOneCellWithoutQuotes",
                  "name,desc,n\nsword,\"sharp, heavy\",3",
                  {{{"name", 't', "sword"}, {"desc", 't', "sharp, heavy"}, {"n", 'i', "3"}}}},
        TableCase{"QuotedNumberIsANumberAndBackslashesGo",
                  "a,b\n\"42\",C:\\\\dir\\x",
                  {{{"a", 'i', "42"}, {"b", 't', "C:dirx"}}}},
        TableCase{"ShortRowLacksTheMissingColumns",
                  "a,b,c\n1,2\n4,5,6",
                  {{{"a", 'i', "1"}, {"b", 'i', "2"}, {"c", 'x', ""}}, {{"c", 'i', "6"}}}},
        TableCase{"SurplusCellsAreDropped", "a,b\n1,2,3,4", {{{"a", 'i', "1"}, {"b", 'i', "2"}}}},
        TableCase{"BlankAndEmptyFirstCellLinesAreSkipped",
                  "a,b\n\n,9\n1,2\n\n\n3,4",
                  {{{"a", 'i', "1"}}, {{"a", 'i', "3"}, {"b", 'i', "4"}}}},
        TableCase{"CrLfLines", "a,b\r\n1,2\r\n3,4\r\n", {{{"a", 'i', "1"}}, {{"a", 'i', "3"}}}},
        TableCase{"CrLines", "a,b\r1,2\r3,4\r", {{{"a", 'i', "1"}}, {{"a", 'i', "3"}}}},
        TableCase{"LfCrLines", "a,b\n\r1,2\n\r3,4", {{{"a", 'i', "1"}}, {{"a", 'i', "3"}}}},
        TableCase{"MixedLineBreaks", "a,b\r\n1,2\n3,4\r5,6\n\r7,8", {{{"a", 'i', "1"}}, {{"a", 'i', "3"}},
                                                                     {{"a", 'i', "5"}}, {{"a", 'i', "7"}}}},
        TableCase{"HeaderCellsAreUsedAsWritten", "\"a\", b\n1,2", {{{"\"a\"", 'i', "1"}, {" b", 'i', "2"}}}},
        TableCase{"SpacesAroundANumberStillMakeTheNumber", "a,b\n 5 ,x y", {{{"a", 'i', "5"}, {"b", 't', "x y"}}}},
        TableCase{"NonFiniteWordsStayText", "a,b\ninf,nan", {{{"a", 't', "inf"}, {"b", 't', "nan"}}}}),
    [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(CsvReader, RowsRememberTheirLineInTheFile) {
    std::vector<CsvRow> rows = CSVReader::Parse("a\n1\n\n3\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].line, 4);
}

// The float 3.0 has the text form 3, so Int accepts it, while 1.5 keeps its fraction and gives
// nullopt rather than a rounded 1 or 2.
TEST(CsvReader, CellsConvertThroughTheirTextForm) {
    std::vector<CsvRow> rows = CSVReader::Parse("i,f,w,t\n12,1.5,3.0,abc");
    ASSERT_EQ(rows.size(), 1u);
    const CsvRow& row = rows[0];
    EXPECT_EQ(row.Float("i"), 12.0f);   // an integer column read as float
    EXPECT_EQ(row.Int("f"), std::nullopt);
    EXPECT_EQ(row.Int("w"), 3);          // a float with a whole value reads as an integer
    EXPECT_EQ(row.Float("f"), 1.5f);
    EXPECT_EQ(row.Int("t"), std::nullopt);
    EXPECT_EQ(row.Float("t"), std::nullopt);
    EXPECT_EQ(row.Text("t"), "abc");
    EXPECT_EQ(row.Text("missing"), std::nullopt);
}

// The text never uses an exponent, even for 1e-7 or the 39 digits of 3.4e38. The digits are the
// fewest that still identify the float: the one nearest to 0.1 is slightly larger than 0.1, yet
// 0.1 is enough to read it back.
TEST(CsvReader, FloatTextIsPlainDecimalWithTheShortestDigitsThatReadBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{300000.0f, "300000"}, {100000.0f, "100000"}, {0.1f, "0.1"},      {1.5f, "1.5"},
                 {3.0f, "3"},           {-2.5f, "-2.5"},        {1e-7f, "0.0000001"}, {1234.5f, "1234.5"},
                 {1e10f, "10000000000"}, {3.4e38f, "340000000000000000000000000000000000000"},
                 {0.0f, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CsvValue(c.value).ToText(), c.text);
        EXPECT_EQ(CsvValue(c.value).AsFloat(), c.value) << c.text;
    }
    // A whole float cell, however large, still reads as an integer.
    std::vector<CsvRow> rows = CSVReader::Parse("maxExp,reward\n100000.0,3e5");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int("maxExp"), 100000);
    EXPECT_EQ(rows[0].Int("reward"), 300000);
}

// Separators are matched from left to right with pairs before single characters. After a, the text
// \r\n\r is one pair and then a lone \r, so two breaks enclose one empty line; \n\r\n splits the
// same way as \n\r and then \n.
TEST(CsvReader, SplitLinesMatchesEachSeparatorOnce) {
    EXPECT_EQ(CSVReader::SplitLines("a\r\n\rb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(CSVReader::SplitLines("a\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(CSVReader::SplitLines("a\n"), (std::vector<std::string>{"a", ""}));
    // Splitting leaves the quotes in the cells, including doubled ones; a comma inside quotes does
    // not divide a cell, and two adjacent commas give an empty one.
    EXPECT_EQ(CSVReader::SplitCells(R"(x,"a,b",,"c""d,e",y)"),
              (std::vector<std::string>{"x", "\"a,b\"", "", "\"c\"\"d,e\"", "y"}));
}

TEST(CsvReader, AMissingAssetGivesNoRows) {
    EXPECT_TRUE(CSVReader::Read("tables/NoSuchTable").empty());
}

}  // namespace
