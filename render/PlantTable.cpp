#include "PlantTable.h"

namespace {

bool IsFieldSeparator(char c) { return c == '\t' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> PlantTable::SplitFields(const std::string& piece) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : piece) {
        if (IsFieldSeparator(c)) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Text after the last separator is a field; nothing after it is not.
    if (!field.empty()) fields.push_back(field);
    return fields;
}

void PlantTable::AddLine(const std::string& piece) {
    std::vector<std::string> fields = SplitFields(piece);
    // A row without a key would stand for every texture the name map does
    // not know (their scene-file name is empty).
    if (fields.size() != 5 || fields[0].empty()) return;
    Row row = {std::move(fields[1]), std::move(fields[2]), std::move(fields[3]), std::move(fields[4])};
    rows_.emplace(std::move(fields[0]), std::move(row));  // an earlier row of the key stays
}

bool PlantTable::Parse(std::istream& text) {
    std::string piece;
    piece.reserve(kPieceLength);
    std::size_t total = 0;
    bool afterCarriageReturn = false;
    char buffer[65536];
    while (text) {
        text.read(buffer, sizeof buffer);
        const std::streamsize got = text.gcount();
        if (got <= 0) break;
        for (std::streamsize i = 0; i < got; ++i) {
            if (++total > kMaximumBytes) {
                AddLine(piece);
                return false;
            }
            const char c = buffer[i];
            if (c == '\n' || c == '\r') {
                // A line feed right after a carriage return ends the same line.
                if (!(c == '\n' && afterCarriageReturn)) AddLine(piece);
                piece.clear();
                afterCarriageReturn = c == '\r';
                continue;
            }
            afterCarriageReturn = false;
            piece += c;
            if (piece.size() == kPieceLength) {
                AddLine(piece);
                piece.clear();
            }
        }
    }
    if (!piece.empty()) AddLine(piece);
    return true;
}

const PlantTable::Row* PlantTable::Find(const std::string& key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : &found->second;
}
