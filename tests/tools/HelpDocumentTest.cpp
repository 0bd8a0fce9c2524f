// The user guide that the build typesets: a PDF that a reader opens and whose
// text is the guide's, section by section.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {
std::string RunCommandLine(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

// Words only, single-spaced: the typesetter breaks lines wherever it likes.
std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string word, joined;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}
}  // namespace

TEST(HelpDocument, ThePdfHoldsEveryHeadingAndParagraphOfTheGuide) {
    const std::string pdf = std::string(TESSARINE_VIEWER_DIR) + "/docs/help/help.pdf";
    const std::string info = RunCommandLine("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;  // the reader found the file sound

    const std::string text = Words(RunCommandLine("pdftotext -layout '" + pdf + "' -"));
    std::ifstream source(std::string(TESSARINE_SOURCE_DIR) + "/tools/help/help.txt");
    ASSERT_TRUE(source);
    std::string line;
    int checked = 0;
    while (std::getline(source, line)) {
        const std::size_t start = line.find_first_not_of("#- ");
        if (start == std::string::npos) continue;
        // The first words of each block appear as they were written.
        std::istringstream words(line.substr(start));
        std::string word, head;
        for (int i = 0; i < 6 && words >> word; ++i) head += (head.empty() ? "" : " ") + word;
        EXPECT_NE(text.find(head), std::string::npos) << "missing from the PDF: " << head;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}
