#pragma once
// Turns the rows of the player level table (CSV) into PlayerLevel records, in file order.
//
// Every column of PlayerLevel must be present and hold a number of its kind (an integer column
// an integer, a decimal column any number). A row that lacks a column or holds something else
// is left out with an error naming the table, the line and the column, so one bad line costs
// that level, not the whole table. A table with no rows gives no levels and an error.

#include <string>
#include <vector>

#include "game/core/profile/PlayerLevel.h"
#include "game/core/records/CSVReader.h"

std::vector<PlayerLevel> PlayerLevelsFromRows(const std::vector<CsvRow>& rows, const std::string& tableName);

// Reads the text asset `file` with CSVReader and converts it as above.
std::vector<PlayerLevel> ReadPlayerLevelTable(const std::string& file);
