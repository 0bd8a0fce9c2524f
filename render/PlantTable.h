// The season table of plant textures (Plants_Mng.csv): one plant per line,
// its key (a texture file name as the scene file writes it) followed by the
// texture names to use in spring, summer, autumn and winter.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <vector>

class PlantTable {
public:
    using Row = std::array<std::string, 4>;

    // Longest piece of a line taken at once: the rest of a longer line is
    // read as a line of its own.
    static constexpr std::size_t kPieceLength = 4094;
    // A plant table is a few hundred lines; beyond this much text the rest
    // is not read, so that a wrong file cannot take the memory.
    static constexpr std::size_t kMaximumBytes = std::size_t(16) << 20;

    // The fields of one line: split at tab, comma, carriage return and line
    // feed, keeping empty fields between two separators but none after a
    // separator at the end.
    static std::vector<std::string> SplitFields(const std::string& piece);

    // Adds the rows of the text. Lines end at carriage return, line feed or
    // both; a line that does not have exactly five fields is ignored, and a
    // key seen before keeps its first row. Returns false when the text was
    // longer than kMaximumBytes (what came before is kept). A row with an
    // empty key is ignored.
    bool Parse(std::istream& text);
    // Adds one piece of a line (no line end inside).
    void AddLine(const std::string& piece);

    // The row of a key, or null.
    const Row* Find(const std::string& key) const;
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear() { rows_.clear(); }

private:
    std::map<std::string, Row> rows_;
};
