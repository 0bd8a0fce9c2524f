// Every text the program passes through the catalogue is in the committed
// template, so that a translator's .po file can cover all of them
// (scripts/update-pot.sh regenerates the template).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(Catalogue, TheTemplateHoldsEveryTranslatedText) {
    const fs::path source(TESSARINE_SOURCE_DIR);
    const std::string pot = ReadFile(source / "locale" / "tessarine.pot");
    ASSERT_FALSE(pot.empty());
    // A msgid may go on over continuation lines, each a quoted piece.
    std::set<std::string> ids;
    std::istringstream lines(pot);
    std::string line, id;
    bool inId = false;
    const std::regex quoted(R"re(^(?:msgid )?"((?:[^"\\]|\\.)*)"$)re");
    std::smatch piece;
    while (std::getline(lines, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            if (inId) ids.insert(id);
            id.clear();
            inId = true;
        } else if (line.empty() || line[0] != '"') {
            if (inId) ids.insert(id);
            inId = false;
            continue;
        }
        if (inId && std::regex_match(line, piece, quoted)) id += piece[1];
    }
    if (inId) ids.insert(id);

    // A single literal inside _() or Translate(), as the sources write them.
    const std::regex call(R"re(\b(?:_|Translate)\("((?:[^"\\]|\\.)*)"\))re");
    int found = 0;
    for (const char* folder : {"app", "ui", "view", "render", "document", "presets", "environment", "output"}) {
        if (!fs::is_directory(source / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                ++found;
                EXPECT_EQ(ids.count((*it)[1]), 1u)
                    << "\"" << (*it)[1] << "\" (" << entry.path().filename().string()
                    << ") is not in locale/tessarine.pot: run scripts/update-pot.sh";
            }
        }
    }
    EXPECT_GT(found, 100);
}
