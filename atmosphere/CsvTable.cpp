/*
 * Splits text into lines, drops the first non-empty one as the header, and cuts each other line at
 * every comma into a row of fields, with no quoting. Field and Number read any cell; cells past a
 * row's end read as empty.
 */
#include "atmosphere/CsvTable.h"

#include "atmosphere/ClassicNumber.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Welkin {

CsvTable::CsvTable(const char* text) {
    std::istringstream in(text ? text : "");
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // Dropping a trailing carriage return makes CRLF text split like LF text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are skipped and are never taken as the header.
        if (line.empty()) continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            // Every comma starts a field, so "1,,3," gives four fields, the second and the last
            // empty.
            fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(std::move(fields));
    }
}

const std::string& CsvTable::Field(std::size_t row, std::size_t column) const {
    static const std::string kEmpty;
    if (row >= rows.size() || column >= rows[row].size()) return kEmpty;
    return rows[row][column];
}

double CsvTable::Number(std::size_t row, std::size_t column) const {
    const std::string& f = Field(row, column);
    // Empty gives NaN, so a missing reading is told apart from zero.
    if (f.empty()) return std::nan("");
    return ClassicNumber::ToDouble(f);
}

}  // namespace Welkin
