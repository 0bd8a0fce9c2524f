/*
 * Reads a furniture library's catalogue. ParseProperties turns Java properties text into decoded
 * key and value pairs. Parse groups the keys of the form field#index by their index, building one
 * CatalogueEntry per index and keeping it by its id. Keys without '#' give the library's name and
 * licence, and Load takes the properties entry out of the library zip and hands its text to Parse.
 */
#include "FurnitureCatalogue.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "PackError.h"
#include "ZipArchiveWriter.h"

namespace {

// Encodes a code point as one to three UTF-8 bytes; e.g. 0xE9 gives 0xC3 (0xC0 | 0xE9 >> 6) then
// 0xA9 (0x80 | 0xE9 & 0x3F).
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Joins continued lines and decodes escapes into UTF-8 "key", "value" pairs.
std::vector<std::pair<std::string, std::string>> ParseProperties(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> result;
    std::vector<std::string> logical;
    std::string current;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A CRLF line loses its carriage return, so a backslash just before it still counts as a
        // continuation.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = current.empty() ? line.find_first_not_of(" \t\f") : line.find_first_not_of(" \t\f");
        if (start == std::string::npos) start = line.size();
        std::string piece = line.substr(start);
        // Blank lines and lines starting with '#' or '!' are skipped only at the start of a
        // logical line; a continued line starting with '#' is data.
        if (current.empty() && (piece.empty() || piece[0] == '#' || piece[0] == '!')) continue;
        std::size_t backslashes = 0;
        while (backslashes < piece.size() && piece[piece.size() - 1 - backslashes] == '\\') ++backslashes;
        // An odd count of trailing backslashes means the last one escapes the line end: two end
        // the entry as an escaped backslash, three continue it with the final one dropped.
        if (backslashes % 2 == 1) {
            // The next line's leading blanks were stripped above, so joined pieces meet without
            // their indentation.
            current += piece.substr(0, piece.size() - 1);
            continue;
        }
        logical.push_back(current + piece);
        current.clear();
    }
    // A text ending on a continuation still yields its last entry.
    if (!current.empty()) logical.push_back(current);

    for (const std::string& entry : logical) {
        std::string key, value;
        // skippingSeparator swallows the whole run of blanks, '=' and ':' between key and value,
        // so "a = b" and "a:b" both give key a, value b.
        bool inKey = true, skippingSeparator = false;
        for (std::size_t i = 0; i < entry.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(entry[i]);
            std::string& target = inKey ? key : value;
            // A backslash as the last character is not an escape and is appended as itself below.
            if (c == '\\' && i + 1 < entry.size()) {
                skippingSeparator = false;
                const char e = entry[++i];
                if (e == 'u' && i + 4 < entry.size()) {
                    AppendUtf8(target, static_cast<std::uint32_t>(std::strtoul(entry.substr(i + 1, 4).c_str(), nullptr, 16)));
                    i += 4;
                } else {
                    // Any other escaped character stands for itself, so an escaped '=', ':' or
                    // blank stays in the key.
                    target += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
                }
                continue;
            }
            if (inKey && (c == '=' || c == ':' || c == ' ' || c == '\t')) {
                inKey = false;
                skippingSeparator = true;
                continue;
            }
            if (skippingSeparator && (c == ' ' || c == '\t' || c == '=' || c == ':')) continue;
            skippingSeparator = false;
            // An ISO 8859-1 byte's value is its code point, so it is re-encoded as UTF-8 directly.
            AppendUtf8(target, c);  // ISO 8859-1 byte
        }
        result.emplace_back(key, value);
    }
    return result;
}

}  // namespace

FurnitureCatalogue FurnitureCatalogue::Parse(const std::string& text) {
    FurnitureCatalogue catalogue;
    // The index is kept as text, so index 10 sorts before 2. Because entries end up keyed by id,
    // this order only decides which index wins when two indices share an id: the last one visited.
    std::map<std::string, std::map<std::string, std::string>> byIndex;
    for (const auto& [key, value] : ParseProperties(text)) {
        // A key such as width#3 splits at its first '#' into field width and index 3.
        const std::size_t hash = key.find('#');
        if (hash == std::string::npos) {
            if (key == "name") catalogue.libraryName = value;
            if (key == "license") catalogue.license = value;
            continue;
        }
        byIndex[key.substr(hash + 1)][key.substr(0, hash)] = value;
    }
    for (auto& [index, fields] : byIndex) {
        CatalogueEntry entry;
        entry.id = fields["id"];
        // An index without an id gives no entry.
        if (entry.id.empty()) continue;
        entry.name = fields["name"];
        entry.category = fields["category"];
        entry.model = fields["model"];
        // Entry names inside the zip are stored without the leading slash the catalogue writes.
        if (!entry.model.empty() && entry.model[0] == '/') entry.model.erase(0, 1);
        entry.icon = fields["icon"];
        if (!entry.icon.empty() && entry.icon[0] == '/') entry.icon.erase(0, 1);
        entry.creator = fields["creator"];
        // strtof gives 0 for a size that is missing or unreadable.
        entry.size = {std::strtof(fields["width"].c_str(), nullptr), std::strtof(fields["height"].c_str(), nullptr),
                      std::strtof(fields["depth"].c_str(), nullptr)};
        const std::string rotation = fields["modelRotation"];
        if (!rotation.empty()) {
            std::istringstream numbers(rotation);
            std::array<float, 9> m{};
            int read = 0;
            while (read < 9 && numbers >> m[read]) ++read;
            // The rotation is used only when all nine numbers are read; fewer leave the identity
            // and hasRotation false.
            if (read == 9) {
                entry.hasRotation = true;
                entry.modelRotation = m;
            }
        }
        catalogue.entries[entry.id] = entry;
    }
    return catalogue;
}

FurnitureCatalogue FurnitureCatalogue::Load(const std::string& libraryPath) {
    std::string text;
    // A missing entry or unreadable library is reported by ReadZipEntry's return value and becomes
    // a PackError that names the library.
    if (!ReadZipEntry(libraryPath, "PluginFurnitureCatalog.properties", text))
        throw PackError(libraryPath + ": no PluginFurnitureCatalog.properties in the library");
    return Parse(text);
}
