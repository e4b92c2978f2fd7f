#pragma once
// The balance-table reader: a comma-separated text asset becomes rows of named cells.
//
// Lines split at CR LF, LF CR, LF or CR. The first line names the columns (cells used as
// written). Every later line is split at the commas outside double quotes; a line that gives no
// cells or whose first cell is empty is skipped (blank lines, a trailing line break). Each cell
// loses the double quotes at both ends and every backslash, and is kept as an integer when its
// whole text is one, else as a float when it is one, else as text. Numbers use a point as the
// decimal separator whatever the machine's language. Cells past the last column are dropped;
// a short line leaves its last columns out of the row.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One cell: an integer, a float or text.
class CsvValue {
public:
    CsvValue() = default;
    explicit CsvValue(int v) : value_(v) {}
    explicit CsvValue(float v) : value_(v) {}
    explicit CsvValue(std::string v) : value_(std::move(v)) {}

    // What the cell text reads as: an integer, else a float, else the text itself.
    static CsvValue FromCellText(const std::string& text);

    bool IsInt() const { return std::holds_alternative<int>(value_); }
    bool IsFloat() const { return std::holds_alternative<float>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }

    // The text form: an integer in decimal, a float as plain decimal text with the fewest digits
    // that read back as it ("1.5", "3" for 3.0, "300000"; see engine::DecimalText), text as it is.
    std::string ToText() const;
    // The text form read as an integer / a float; none when it is not one (so an integer cell
    // reads as a float, and a float cell with a whole value reads as an integer).
    std::optional<int> AsInt() const;
    std::optional<float> AsFloat() const;

    bool operator==(const CsvValue&) const = default;

private:
    std::variant<int, float, std::string> value_{std::string()};
};

// One line of a table: column name -> cell. `line` is the line's 1-based number in the file.
struct CsvRow {
    std::map<std::string, CsvValue> cells;
    int line = 0;

    bool Has(const std::string& column) const { return cells.count(column) != 0; }
    const CsvValue* Find(const std::string& column) const;
    std::optional<std::string> Text(const std::string& column) const;
    std::optional<int> Int(const std::string& column) const;
    std::optional<float> Float(const std::string& column) const;
};

// Locale-independent number reading used for table cells and stored number texts: the whole
// text (after spaces and tabs at either end, and an optional sign) must be the number.
std::optional<int> ParseIntText(std::string_view text);
std::optional<float> ParseFloatText(std::string_view text);  // finite values only

class CSVReader {
public:
    // The rows of the text asset named `file`; none (error logged) when the asset is missing.
    static std::vector<CsvRow> Read(const std::string& file);
    // The rows of a table text.
    static std::vector<CsvRow> Parse(std::string_view text);

    // The two splitting steps, exposed for the table tools.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitCells(std::string_view line);
};
