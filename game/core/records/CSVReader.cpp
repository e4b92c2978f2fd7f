/*
 * Turns comma-separated text into rows of typed cells and supplies the number parsing that cells
 * and stored number texts share. Read loads the asset and hands it to Parse, which splits lines,
 * takes the first as column names, then splits, cleans and types the cells of the others. The
 * CsvRow getters look a cell up by column and convert it through its text, so an absent column and
 * an unreadable value both come back as none. No state is kept between calls.
 */
#include "game/core/records/CSVReader.h"

#include <charconv>
#include <cmath>

#include "engine/assets/TextAssets.h"
#include "engine/core/DecimalText.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one leading '+' (from_chars takes only '-'), unless a sign follows it.
std::string_view DropPlus(std::string_view s) {
    // "+5" becomes "5". "+-5" is left whole so that from_chars refuses it; without the sign test
    // it would pass as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// A cell as the table writes it: double quotes stripped from both ends, backslashes deleted.
std::string CleanCell(std::string_view cell) {
    while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    std::string out;
    out.reserve(cell.size());
    for (char c : cell) {
        if (c != '\\') out += c;
    }
    return out;
}

}  // namespace

std::optional<int> ParseIntText(std::string_view text) {
    std::string_view s = DropPlus(TrimBlanks(text));
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "12abc" would yield 12 without the
    // end test. A number outside the int range, such as 3000000000, fails through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloatText(std::string_view text) {
    std::string_view s = DropPlus(TrimBlanks(text));
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so finiteness needs a test of its own.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

CsvValue CsvValue::FromCellText(const std::string& text) {
    // The integer test comes first because "3" would read as a float too. "3.0" and 3000000000
    // become floats, and "1.2.3" stays text, untrimmed.
    if (auto i = ParseIntText(text)) return CsvValue(*i);
    if (auto f = ParseFloatText(text)) return CsvValue(*f);
    return CsvValue(text);
}

std::string CsvValue::ToText() const {
    if (const int* i = std::get_if<int>(&value_)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value_)) return engine::DecimalText(*f);
    return std::get<std::string>(value_);
}

std::optional<int> CsvValue::AsInt() const { return ParseIntText(ToText()); }
std::optional<float> CsvValue::AsFloat() const { return ParseFloatText(ToText()); }

const CsvValue* CsvRow::Find(const std::string& column) const {
    auto it = cells.find(column);
    return it == cells.end() ? nullptr : &it->second;
}

std::optional<std::string> CsvRow::Text(const std::string& column) const {
    const CsvValue* v = Find(column);
    if (!v) return std::nullopt;
    return v->ToText();
}

std::optional<int> CsvRow::Int(const std::string& column) const {
    const CsvValue* v = Find(column);
    if (!v) return std::nullopt;
    return v->AsInt();
}

std::optional<float> CsvRow::Float(const std::string& column) const {
    const CsvValue* v = Find(column);
    if (!v) return std::nullopt;
    return v->AsFloat();
}

std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    // Separators, longest first at each place: CR LF, LF CR, LF, CR. The text after the last
    // separator is a line too (empty after a trailing line break).
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // A mixed pair counts as one break, while two equal characters are two: "a\r\nb" gives "a"
        // and "b", but "a\n\nb" has an empty line between them.
        bool pair = i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
        i += pair ? 2 : 1;
        start = i;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> CSVReader::SplitCells(std::string_view line) {
    // A comma splits when an even number of double quotes follows it on the line, that is
    // when it lies outside a quoted cell.
    std::vector<size_t> quotesAfter(line.size() + 1, 0);
    // quotesAfter[i] counts the quotes from position i to the end, filled from the right. In
    // a,"b,c",d the commas have 2, 1 and 0 quotes after them, so the first and last split and the
    // middle one stays in its cell.
    for (size_t i = line.size(); i > 0; --i) quotesAfter[i - 1] = quotesAfter[i] + (line[i - 1] == '"' ? 1 : 0);
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            cells.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

std::vector<CsvRow> CSVReader::Parse(std::string_view text) {
    std::vector<CsvRow> rows;
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return rows;
    std::vector<std::string> header = SplitCells(lines[0]);
    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> cells = SplitCells(lines[n]);
        if (cells.empty() || cells[0].empty()) continue;
        CsvRow row;
        row.line = static_cast<int>(n) + 1;
        // Stops at the shorter of the two lists. If a column name occurs twice in the header, the
        // later cell replaces the earlier one.
        for (size_t j = 0; j < header.size() && j < cells.size(); ++j) {
            row.cells[header[j]] = CsvValue::FromCellText(CleanCell(cells[j]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CsvRow> CSVReader::Read(const std::string& file) {
    std::optional<std::string> text = engine::TextAssets::Load(file);
    if (!text) return {};
    return Parse(*text);
}
