/*
 * Scans material script text and records, for each material, whether the first pass of its first
 * technique writes depth. Tokens splits the text into words, braces and quoted strings, dropping
 * comments. SkipBlock and NextBrace step over brace-balanced blocks, so each loop in
 * ReadMaterialDepthWrites sees only the tokens at its own nesting level. A pass with no
 * depth_write, or a material with no technique or pass, is recorded as writing depth.
 */
#include "MaterialDepthWrites.h"

#include <cctype>
#include <vector>

namespace {

// Words, braces and quoted names; comments (// to the end of the line, /* */) dropped.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '{' || c == '}') {
            tokens.emplace_back(1, c);
            ++i;
        } else if (c == '"') {
            // A quoted string yields its contents without the quotes. An unclosed quote runs to
            // the end of the text.
            const std::size_t end = text.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? n : end;
            tokens.push_back(text.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            const std::size_t start = i;
            // Words also end at a brace, so "pass{" yields "pass" and "{".
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '{' && text[i] != '}')
                ++i;
            tokens.push_back(text.substr(start, i - start));
        }
    }
    return tokens;
}

// Skips the block whose opening brace is at `i`; returns the index after its closing brace.
std::size_t SkipBlock(const std::vector<std::string>& t, std::size_t i) {
    // Expects t[i] to be "{" and returns the index just past its matching "}", or t.size() when
    // the braces never balance.
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i] == "{") ++depth;
        else if (t[i] == "}" && --depth == 0) return i + 1;
    }
    return t.size();
}

std::size_t NextBrace(const std::vector<std::string>& t, std::size_t i) {
    while (i < t.size() && t[i] != "{") ++i;
    return i;
}

}  // namespace

void ReadMaterialDepthWrites(const std::string& scriptText, std::map<std::string, bool>& writesDepth) {
    const std::vector<std::string> t = Tokens(scriptText);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] != "material" || i + 1 >= t.size()) {
            // A top-level block not opened by a material is skipped whole, so its contents are
            // never taken for materials. A "material" token as the last token is ignored.
            i = t[i] == "{" ? SkipBlock(t, i) : i + 1;
            continue;
        }
        const std::string name = t[i + 1];
        // Searching for the brace from i + 2 passes over any tokens between the name and the
        // block.
        const std::size_t open = NextBrace(t, i + 2);
        const std::size_t end = SkipBlock(t, open);
        bool depth = true;  // the engine's default
        // The first technique's first pass, at their own nesting level.
        for (std::size_t j = open + 1; j < end; ++j) {
            // Nested blocks other than technique, pass and the material itself are skipped whole,
            // so a technique or pass inside them is not considered.
            if (t[j] == "{") {
                j = SkipBlock(t, j) - 1;
                continue;
            }
            if (t[j] != "technique") continue;
            const std::size_t techniqueOpen = NextBrace(t, j + 1);
            const std::size_t techniqueEnd = SkipBlock(t, techniqueOpen);
            for (std::size_t k = techniqueOpen + 1; k < techniqueEnd; ++k) {
                if (t[k] == "{") {
                    k = SkipBlock(t, k) - 1;
                    continue;
                }
                if (t[k] != "pass") continue;
                const std::size_t passOpen = NextBrace(t, k + 1);
                const std::size_t passEnd = SkipBlock(t, passOpen);
                for (std::size_t p = passOpen + 1; p + 1 < passEnd; ++p) {
                    if (t[p] == "{") {
                        p = SkipBlock(t, p) - 1;
                        continue;
                    }
                    // "off" or "false" after depth_write means no depth write, and any other word
                    // means a write. A later depth_write in the same pass overrides an earlier
                    // one. The p + 1 < passEnd bound keeps t[p + 1] inside the pass.
                    if (t[p] == "depth_write") depth = !(t[p + 1] == "off" || t[p + 1] == "false");
                }
                // Only the first pass is read, and the break after it ends the technique loop as
                // well.
                break;
            }
            break;
        }
        writesDepth[name] = depth;
        // Scanning resumes after the material's block, so a material's own tokens are never
        // scanned again as top-level input.
        i = end;
    }
}
