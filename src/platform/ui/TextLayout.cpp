/*
 * Splits text at newlines, wraps each paragraph greedily to a width, and shortens single lines
 * that overrun. Decisions rest on measuring the whole candidate string with the font, not on
 * adding up character widths. Cuts inside a word or line go through fitting_prefix, which advances
 * by the length Utf8::decode reports, so cuts fall between code points.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Utf8.h"

namespace qel {

namespace {

// Longest code-point prefix of `text` whose width is at most `width`
// (at least one code point, so a line always advances).
std::size_t fitting_prefix(const TextFont& font, std::string_view text, float width, bool at_least_one) {
    std::size_t pos = 0, best = 0;
    while (pos < text.size()) {
        std::size_t n = 1;
        Utf8::decode(text, pos, &n);
        pos += n;
        if (font.width(text.substr(0, pos)) > width) break;
        best = pos;
    }
    // Without this forced code point, a width narrower than the first character would give a cut
    // of 0, and the loop in start_line would never end.
    if (best == 0 && at_least_one && !text.empty()) {
        std::size_t n = 1;
        Utf8::decode(text, 0, &n);
        best = n;
    }
    return best;
}

void wrap_paragraph(const TextFont& font, std::string_view para, float width, AutowrapMode mode,
                    std::vector<std::string>& out) {
    // Cuts pieces off a word until the rest fits; the rest starts the line.
    const auto start_line = [&](std::string_view word) {
        // With characters 1 wide and a width of 3, "abcdefgh" emits "abc" and "def" and returns
        // "gh" as the line still open for more words.
        while (!word.empty() && font.width(word) > width) {
            const std::size_t cut = fitting_prefix(font, word, width, true);
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        return std::string(word);
    };
    if (mode == AutowrapMode::ARBITRARY) {
        out.push_back(start_line(para));
        return;
    }
    std::vector<std::string_view> words;
    // Consecutive spaces produce empty words: "a  b" splits into "a", "" and "b", and joining them
    // again restores both spaces.
    for (std::size_t pos = 0;;) {
        const std::size_t space = para.find(' ', pos);
        words.push_back(para.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos));
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    std::string line;
    // An empty line cannot stand in for this flag: a leading space makes the first word empty, and
    // the next word must still be joined to it with a space.
    bool started = false;
    for (std::string_view word : words) {
        if (!started) {
            line = start_line(word);
            started = true;
            continue;
        }
        std::string candidate = line + " " + std::string(word);
        if (font.width(candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(std::move(line));
        line = start_line(word);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> TextLayout::break_lines(const TextFont& font, std::string_view text, float width,
                                                 AutowrapMode mode) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // A final newline leaves one more empty paragraph, so "a\n" gives two lines and empty text
    // gives one empty line.
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (mode == AutowrapMode::OFF || width <= 0.0f) {
            out.emplace_back(para);
        } else {
            wrap_paragraph(font, para, width, mode, out);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

std::string TextLayout::fit_line(const TextFont& font, std::string_view line, float width, OverrunBehavior mode) {
    if (mode == OverrunBehavior::NONE || font.width(line) <= width) return std::string(line);
    if (mode == OverrunBehavior::CLIP) return std::string(line.substr(0, fitting_prefix(font, line, width, false)));
    // The ellipsis claims its width first: with a width of 10 and an ellipsis 1 wide, the text may
    // use 9. If the ellipsis alone does not fit, the result is empty.
    const float room = width - font.width(ELLIPSIS);
    if (room < 0.0f) return {};
    std::string cut(line.substr(0, fitting_prefix(font, line, room, false)));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + ELLIPSIS;
}

}  // namespace qel
