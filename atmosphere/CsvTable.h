#pragma once

#include <string>
#include <vector>

namespace Welkin {

// Reads comma-separated text with one header line into rows of fields.
// Numeric access returns NaN for an empty or missing field.
class CsvTable {
public:
    explicit CsvTable(const char* text);

    std::size_t Rows() const { return rows.size(); }
    const std::string& Field(std::size_t row, std::size_t column) const;
    double Number(std::size_t row, std::size_t column) const;

private:
    std::vector<std::vector<std::string>> rows;
};

}  // namespace Welkin
