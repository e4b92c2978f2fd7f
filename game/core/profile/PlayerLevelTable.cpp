/*
 * Turns CSV rows into player levels, matching columns to fields by name. For each row,
 * PlayerLevel::Fields passes its fields to a RowReader, which fills them or keeps the first
 * problem it meets. A row with a problem is logged and left out whole, so the result keeps the
 * table's order but can be shorter than it.
 */
#include "game/core/profile/PlayerLevelTable.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Precondition.h"

namespace {

// Visits PlayerLevel's field list and fills each field from the column of the same name,
// remembering the first column that is missing or not a number of the field's kind.
class RowReader {
public:
    explicit RowReader(const CsvRow& row) : row_(row) {}

    void operator()(const char* column, int& field) {
        // After the first problem the remaining columns are ignored, so the log names the first
        // bad one.
        if (!problem_.empty()) return;
        std::optional<int> v = row_.Int(column);
        if (v) field = *v;
        else Fail(column, "an integer");
    }

    void operator()(const char* column, float& field) {
        if (!problem_.empty()) return;
        std::optional<float> v = row_.Float(column);
        if (v) field = *v;
        else Fail(column, "a number");
    }

    const std::string& problem() const { return problem_; }

private:
    void Fail(const char* column, const char* kind) {
        // Tells a missing column from an unreadable one, as in "swordSpeed" is "fast", not a
        // number.
        std::optional<std::string> text = row_.Text(column);
        if (!text) problem_ = std::string("no column \"") + column + "\"";
        else problem_ = std::string("\"") + column + "\" is \"" + *text + "\", not " + kind;
    }

    // Held by reference, so the row must outlive the reader.
    const CsvRow& row_;
    std::string problem_;
};

}  // namespace

std::vector<PlayerLevel> PlayerLevelsFromRows(const std::vector<CsvRow>& rows, const std::string& tableName) {
    std::vector<PlayerLevel> levels;
    // An empty table gives an empty list, which callers must be ready for.
    ENSURE_OR_RETURN_VALUE(!rows.empty(), levels,
                           "PlayerLevelTable: " + tableName + " has no rows; the game has no player levels");
    levels.reserve(rows.size());
    for (const CsvRow& row : rows) {
        PlayerLevel level;
        RowReader reader(row);
        level.Fields(reader);
        if (!reader.problem().empty()) {
            engine::LogError("PlayerLevelTable: " + tableName + " line " + std::to_string(row.line) +
                             " skipped: " + reader.problem());
            continue;
        }
        levels.push_back(level);
    }
    return levels;
}

std::vector<PlayerLevel> ReadPlayerLevelTable(const std::string& file) {
    return PlayerLevelsFromRows(CSVReader::Read(file), file);
}
