/*
 * Finds include directives the way the preprocessor would. Splice first joins backslash-newline
 * splices and keeps each character's source line. ScanIncludes then walks the joined text,
 * skipping comments and literals through SkipCommentOrLiteral, and tracks whether only blanks or
 * comments come before the current point on the line. When '#' or the digraph '%:' opens a line,
 * the rest of that line is gathered, with comments turned into one space and literals kept.
 * ScanDirective then picks out #include, #include_next, #import or each __has_include, and
 * HeaderName reads the quoted, angled or macro name.
 */
#include "include_scan.h"

#include <cctype>
#include <cstddef>

namespace tavik::layering {

namespace {

// The text after line splices (backslash-newline) are joined, with the line
// each character came from.
struct Spliced {
    std::string text;
    // One entry per character of text: the 1-based line of the raw input it came from. It stays
    // the same length as text so ScanIncludes can index it by position.
    std::vector<int> line;
};

Spliced Splice(const std::string& raw) {
    Spliced out;
    int line = 1;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            std::size_t next = i + 1;
            // The optional '\r' lets a CRLF splice be joined too; a backslash followed by anything
            // else is kept as an ordinary character.
            if (next < raw.size() && raw[next] == '\r') ++next;
            if (next < raw.size() && raw[next] == '\n') {
                i = next;
                ++line;
                continue;
            }
        }
        out.text += raw[i];
        out.line.push_back(line);
        // The newline itself is recorded on the line it ends, and only then does the count move
        // on.
        if (raw[i] == '\n') ++line;
    }
    return out;
}

bool IsWordChar(char c) {
    // The cast to unsigned char is needed because std::isalnum is undefined for negative char
    // values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier or number that ends just before `at`.
std::string WordBefore(const std::string& text, std::size_t at) {
    // Walks left over word characters and returns "" when the character before `at` is not one, as
    // for a plain string literal after a space.
    std::size_t start = at;
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    return text.substr(start, at - start);
}

// Where the comment or literal starting at `at` ends (one past it), or `at`
// when none starts there.
std::size_t SkipCommentOrLiteral(const std::string& text, std::size_t at) {
    // compare clamps the length to the text's tail, so a pattern near the end simply fails to
    // match rather than reading past it.
    const auto starts = [&](const char* s) {
        return text.compare(at, std::char_traits<char>::length(s), s) == 0;
    };
    if (starts("//")) {
        // The comment ends before its newline, so the caller still sees the '\n' and starts a new
        // line.
        const auto end = text.find('\n', at);
        return end == std::string::npos ? text.size() : end;
    }
    if (starts("/*")) {
        const auto end = text.find("*/", at + 2);
        return end == std::string::npos ? text.size() : end + 2;
    }
    const char quote = text[at];
    if (quote != '"' && quote != '\'') return at;
    const std::string prefix = WordBefore(text, at);
    if (quote == '"' &&
        (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR")) {
        // The delimiter is everything between the quote and '(', and the literal ends at ')', the
        // delimiter and '"'; for R"x(...)x" the close is )x".
        const auto open = text.find('(', at);
        if (open == std::string::npos) return text.size();
        std::string close(1, ')');
        close.append(text, at + 1, open - at - 1).push_back('"');
        const auto end = text.find(close, open);
        return end == std::string::npos ? text.size() : end + close.size();
    }
    // 1'000'000: a digit separator, not a character literal.
    if (quote == '\'' && !prefix.empty() && std::isdigit(static_cast<unsigned char>(prefix[0])))
        return at + 1;
    // A backslash skips the escaped character, so \" inside a string does not close it.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
        else if (text[i] == '\n')
            return i;  // unterminated: the line ends it
    }
    return text.size();
}

std::size_t SkipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// A header name at `at` ("x.h" or <x.h>), else the words up to `stop` as a
// computed name.
IncludeDirective HeaderName(const std::string& text, std::size_t at, char stop) {
    IncludeDirective found;
    at = SkipSpace(text, at);
    const char open = at < text.size() ? text[at] : '\0';
    if (open == '<' || open == '"') {
        const auto end = text.find(open == '<' ? '>' : '"', at + 1);
        found.angled = open == '<';
        // With no closing delimiter, substr with npos takes the rest of the text as the name.
        found.name = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        return found;
    }
    // The stop is '\n' for #include and ')' for __has_include. A missing stop makes find return
    // npos, so the rest of the text is taken.
    found.computed = true;
    found.name = text.substr(at, text.find(stop, at) - at);
    while (!found.name.empty() && (found.name.back() == ' ' || found.name.back() == '\t'))
        found.name.pop_back();
    return found;
}

// The includes of one directive's text (after the '#', comments blanked).
void ScanDirective(const std::string& text, int line, std::vector<IncludeDirective>& out) {
    // The keyword is the first word after optional blanks, so "  #  include" and
    // "#include<vector>" both match.
    const std::size_t word = SkipSpace(text, 0);
    std::size_t end = word;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    const std::string keyword = text.substr(word, end - word);
    if (keyword == "include" || keyword == "include_next" || keyword == "import") {
        out.push_back(HeaderName(text, end, '\n'));
        out.back().line = line;
        return;
    }
    // Any other directive, such as #if, is searched for every __has_include. at + 13 is just past
    // that 13-letter word, and a following "_next" is taken too, so __has_include_next is read the
    // same way; an occurrence without '(' is skipped.
    for (std::size_t at = text.find("__has_include"); at != std::string::npos;
         at = text.find("__has_include", at + 1)) {
        std::size_t open = at + 13;
        if (text.compare(open, 5, "_next") == 0) open += 5;
        open = SkipSpace(text, open);
        if (open >= text.size() || text[open] != '(') continue;
        out.push_back(HeaderName(text, open + 1, ')'));
        out.back().line = line;
    }
}

}  // namespace

std::vector<IncludeDirective> ScanIncludes(const std::string& raw) {
    const Spliced source = Splice(raw);
    const std::string& text = source.text;
    std::vector<IncludeDirective> found;
    bool line_start = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t skipped = SkipCommentOrLiteral(text, i);
        if (skipped != i) {
            // A comment keeps the line's start; a literal is code.
            if (text[i] != '/') line_start = false;
            i = skipped;
            continue;
        }
        const char c = text[i];
        // '%:' is the digraph spelling of '#'.
        const bool hash = c == '#' || text.compare(i, 2, "%:") == 0;
        if (hash && line_start) {
            const int line = source.line[i];
            std::string directive;
            i += c == '#' ? 1 : 2;
            // A comment becomes one space so the words on either side stay apart, and a block
            // comment over several lines is taken whole so its newlines do not end the directive.
            // Literals are copied as they are.
            while (i < text.size() && text[i] != '\n') {
                const std::size_t after = SkipCommentOrLiteral(text, i);
                if (after == i) {
                    directive += text[i++];
                } else if (text[i] == '/') {
                    directive += ' ';
                    i = after;
                } else {
                    directive += text.substr(i, after - i);
                    i = after;
                }
            }
            // The loop stops on the '\n' without consuming it, so the next pass sees the newline
            // and sets line_start again.
            ScanDirective(directive, line, found);
            continue;
        }
        if (c == '\n')
            line_start = true;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v')
            line_start = false;
        ++i;
    }
    return found;
}

}  // namespace tavik::layering
