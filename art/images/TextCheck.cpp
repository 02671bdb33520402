/*
 * Finds the texts that C++ sources pass to a few named calls and checks that each font face can
 * draw them. shownTexts first reads every source and gathers string constants from all of them,
 * then looks for the calls and hands each one to argumentTexts. Source supports both passes: it
 * blanks comments without moving anything, so offsets still give the right line, and it decodes
 * literals. checkShownTexts compares the collected texts with the glyph lists in fonts.json. The
 * scan works on characters and words and does not parse the language.
 */
#include "art/images/TextCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace artgen {
namespace {

// The calls that put words on screen: captions, page tips and toasts, and a text's layout.
const std::set<std::string, std::less<>>& showingCalls() {
    // Matching is by bare name, so a call to any function or method with one of these names
    // counts.
    static const std::set<std::string, std::less<>> names{"writeCaption", "ShowTip", "showTip", "TostMessage",
                                                          "Init"};
    return names;
}

// A face name is an argument, not a text.
bool isFaceName(const std::string& text) {
    // The whole text must match: "font3" is a face, "font10" is a text.
    return std::regex_match(text, std::regex("font[0-9]"));
}

// A file that cannot be opened yields an empty string and so adds no texts.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One C++ source with its comments blanked out (lines kept), walked token by token.
class Source {
  public:
    explicit Source(std::string text) : code(std::move(text)) { blankComments(); }

    // The literal starting at `at` (after its opening quote, R"(...)" included); moves `at` past it.
    std::string literal(std::size_t& at) const {
        if (code[at] == 'R') {
            // For R"re(x)re" the delimiter is re, so the search is for )re" and the body is x,
            // taken as it stands without decoding escapes.
            const std::size_t open = code.find('(', at);
            const std::string close = ")" + code.substr(at + 2, open - at - 2) + "\"";
            const std::size_t end = code.find(close, open);
            std::string body = code.substr(open + 1, end - open - 1);
            at = end + close.size();
            return body;
        }
        std::string body;
        for (++at; at < code.size() && code[at] != '"'; ++at) {
            // Taking the character after a backslash here stops an escaped quote from ending the
            // literal.
            if (code[at] == '\\' && at + 1 < code.size()) {
                body += unescaped(code[++at]);
            } else {
                body += code[at];
            }
        }
        ++at;
        return body;
    }

    bool startsLiteral(std::size_t at) const {
        // An R that ends a longer word is not taken as the start of a raw string.
        return code[at] == '"' || (code.compare(at, 2, "R\"") == 0 && (at == 0 || !isWord(code[at - 1])));
    }
    // The cast matters because isalnum is undefined for negative values, which bytes above 127 may
    // be in a plain char.
    static bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
    int lineOf(std::size_t at) const {
        return 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
    }

    std::string code;

  private:
    static char unescaped(char c) {
        switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case '0':
            return '\0';
        default:
            return c;
        }
    }

    // Literals are tested before comments, so a // inside a string survives, and character
    // literals are skipped, so '"' does not open a string.
    void blankComments() {
        std::string& text = code;
        for (std::size_t at = 0; at < text.size();) {
            if (startsLiteral(at)) {
                literal(at);
            } else if (text[at] == '\'') {
                at = skipChar(at);
            } else if (text.compare(at, 2, "//") == 0) {
                for (; at < text.size() && text[at] != '\n'; ++at) {
                    text[at] = ' ';
                }
            } else if (text.compare(at, 2, "/*") == 0) {
                const std::size_t end = std::min(text.find("*/", at + 2), text.size() - 2) + 2;
                for (; at < end; ++at) {
                    text[at] = text[at] == '\n' ? '\n' : ' ';
                }
            } else {
                ++at;
            }
        }
    }

    std::size_t skipChar(std::size_t at) const {
        for (++at; at < code.size() && code[at] != '\''; ++at) {
            // Steps over the escaped character, so '\'' ends at its last quote and not at the
            // middle one.
            at += code[at] == '\\' ? 1 : 0;
        }
        return at + 1;
    }
};

// `const... Name = "text";` anywhere: the constants a call may name.
void collectConstants(const Source& source, std::map<std::string, std::string>& constants) {
    // Only a plain literal directly after the equals sign and followed by a semicolon matches; raw
    // strings and joined literals do not.
    static const std::regex declaration(
        R"re(\bconst(?:expr)?\b[^;=(){}]*?\b([A-Za-z_]\w*)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
    for (std::sregex_iterator it(source.code.begin(), source.code.end(), declaration), end; it != end; ++it) {
        // Group 2 starts after the opening quote, so one step back gives literal() the quote it
        // expects. emplace keeps the first value when a name occurs again, also across files.
        std::size_t at = static_cast<std::size_t>(it->position(2)) - 1;
        constants.emplace((*it)[1], source.literal(at));
    }
}

// The texts among the top-level arguments of the call whose "(" is at `open`.
void argumentTexts(const Source& source, std::size_t open,
                   const std::map<std::string, std::string>& constants, const std::filesystem::path& file,
                   std::vector<ShownText>& found) {
    const std::string& code = source.code;
    // Depth is 1 directly inside the call. ShowTip("Hi", pick("x"), Title + "!") yields "Hi", the
    // value of Title and "!" as three texts, while "x" at depth 2 is left out.
    int depth = 0;
    for (std::size_t at = open; at < code.size();) {
        const char c = code[at];
        if (source.startsLiteral(at)) {
            // The line is taken first because literal() moves the position past the text.
            const int line = source.lineOf(at);
            std::string text = source.literal(at);
            if (depth == 1 && !isFaceName(text)) {
                found.push_back({file, line, std::move(text)});
            }
            continue;
        }
        if (Source::isWord(c) && !Source::isWord(code[at - 1])) {
            std::size_t end = at;
            while (end < code.size() && Source::isWord(code[end])) {
                ++end;
            }
            const std::string word = code.substr(at, end - at);
            const auto constant = constants.find(word);
            std::size_t next = code.find_first_not_of(" \t\n", end);
            // The name must stand as a value of its own: Title.size() or Title(...) does not
            // count.
            const bool plainName =
                next != std::string::npos && (code[next] == ',' || code[next] == ')' || code[next] == '+');
            if (depth == 1 && plainName && constant != constants.end() && !isFaceName(constant->second)) {
                found.push_back({file, source.lineOf(at), constant->second});
            }
            at = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                return;
            }
        }
        ++at;
    }
}

} // namespace

std::vector<ShownText> shownTexts(const std::vector<std::filesystem::path>& sources) {
    std::vector<std::pair<std::filesystem::path, Source>> read;
    std::map<std::string, std::string> constants;
    // All constants must be known before any call is examined, since a call may name one from a
    // later file.
    for (const auto& file : sources) {
        read.emplace_back(file, Source(readAll(file)));
        collectConstants(read.back().second, constants);
    }
    std::vector<ShownText> found;
    for (const auto& [file, source] : read) {
        const std::string& code = source.code;
        for (std::size_t at = 0; at < code.size(); ++at) {
            if (source.startsLiteral(at)) {
                source.literal(at);
                // The loop's own increment follows, so step back to land just after the literal.
                // Call names inside strings are passed over this way.
                --at;
                continue;
            }
            if (!Source::isWord(code[at]) || (at > 0 && Source::isWord(code[at - 1]))) {
                continue;
            }
            std::size_t end = at;
            while (end < code.size() && Source::isWord(code[end])) {
                ++end;
            }
            const std::size_t open = code.find_first_not_of(" \t\n", end);
            if (open != std::string::npos && code[open] == '(' &&
                showingCalls().contains(code.substr(at, end - at))) {
                argumentTexts(source, open, constants, file, found);
            }
            // Resumes after the name and not after the whole call, so a showing call nested in the
            // arguments is found as well.
            at = end - 1;
        }
    }
    return found;
}

std::vector<std::string> checkShownTexts(const std::filesystem::path& directory,
                                         const std::vector<ShownText>& texts) {
    std::ifstream in(directory / "fonts.json");
    // With exceptions switched off, a missing or malformed file gives a discarded value, reported
    // below as a single problem.
    const nlohmann::json fonts = nlohmann::json::parse(in, nullptr, false);
    if (fonts.is_discarded() || !fonts.is_object()) {
        return {"cannot read " + (directory / "fonts.json").string()};
    }
    std::vector<std::string> problems;
    for (const auto& [face, table] : fonts.items()) {
        // The at sign is no glyph: it breaks the row.
        const std::string glyphs = table.value("fontMode", std::string()) + "@";
        for (const ShownText& shown : texts) {
            // The comparison goes byte by byte, with escapes already decoded, so a newline in a
            // text must be in the list too.
            for (const char c : shown.text) {
                if (glyphs.find(c) == std::string::npos) {
                    problems.push_back(shown.file.string() + ":" + std::to_string(shown.line) + ": \"" +
                                       shown.text + "\" uses '" + std::string(1, c) + "', which " + face +
                                       " has no glyph for");
                    // One missing character is enough, so a text gives at most one problem per
                    // face.
                    break;
                }
            }
        }
    }
    return problems;
}

} // namespace artgen
