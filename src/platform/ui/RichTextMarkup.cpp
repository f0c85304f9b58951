/*
 * Parses markup in one pass from left to right, keeping the current style and a stack of open
 * tags. An opening tag saves the style it found and its closing tag puts that style back. Whatever
 * is not a usable tag goes through push_text as literal text, so parse has no failure result.
 */
#include "platform/ui/RichTextMarkup.h"

#include <utility>

namespace qel {

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
};

void push_text(std::vector<RichTextRun>& runs, const Style& style, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty()) {
        RichTextRun& last = runs.back();
        // Merging leaves no seam where a tag did not change the style: "a[lb]b" ends as the single
        // run "a[b".
        if (last.bold == style.bold && last.italic == style.italic && last.color == style.color) {
            last.text += text;
            return;
        }
    }
    runs.push_back({std::string(text), style.bold, style.italic, style.color});
}

}  // namespace

std::optional<Color> RichTextMarkup::parse_color(std::string_view v) {
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1}},        {"black", {0, 0, 0}},        {"red", {1, 0, 0}},
        {"green", {0, 1, 0}},        {"blue", {0, 0, 1}},         {"yellow", {1, 1, 0}},
        {"cyan", {0, 1, 1}},         {"magenta", {1, 0, 1}},      {"gray", {0.5f, 0.5f, 0.5f}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.65f, 0}},  {"purple", {0.63f, 0.13f, 0.94f}},
        {"transparent", {0, 0, 0, 0}},
    };
    // Names must match exactly, in lower case; anything else is tried as hex. An empty result
    // makes parse show the whole colour tag as text.
    for (const auto& [name, c] : names)
        if (v == name) return c;
    bool ok = false;
    const Color c = Color::from_hex(v, &ok);
    if (ok) return c;
    return std::nullopt;
}

std::vector<RichTextRun> RichTextMarkup::parse(std::string_view s) {
    std::vector<RichTextRun> runs;
    // What each open tag was, so a closing tag must match the innermost.
    enum class Tag { BOLD, ITALIC, COLOR };
    std::vector<std::pair<Tag, Style>> open;
    Style style;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t lb = s.find('[', pos);
        if (lb == std::string_view::npos) {
            push_text(runs, style, s.substr(pos));
            break;
        }
        push_text(runs, style, s.substr(pos, lb - pos));
        const std::size_t rb = s.find(']', lb + 1);
        const std::size_t next_lb = s.find('[', lb + 1);
        // A second "[" before the "]" means the first one opens no tag. Only that one character is
        // consumed, so in "[[b]x" the tag behind it still takes effect.
        if (rb == std::string_view::npos || rb - lb - 1 > MAX_TAG_LENGTH || (next_lb != std::string_view::npos && next_lb < rb)) {
            push_text(runs, style, "[");
            pos = lb + 1;
            continue;
        }
        const std::string_view tag = s.substr(lb + 1, rb - lb - 1);
        const auto close = [&](Tag t) {
            // Only the innermost tag can be closed, since the saved styles are undone in reverse
            // order. In "[b][i]x[/b]" the last tag is shown as text and both styles stay on.
            if (open.empty() || open.back().first != t) return false;
            style = open.back().second;
            open.pop_back();
            return true;
        };
        const bool room = open.size() < static_cast<std::size_t>(MAX_DEPTH);
        bool used = true;
        if (tag == "lb") {
            push_text(runs, style, "[");
        } else if (tag == "rb") {
            push_text(runs, style, "]");
        } else if (tag == "b" && room) {
            open.push_back({Tag::BOLD, style});
            style.bold = true;
        } else if (tag == "i" && room) {
            open.push_back({Tag::ITALIC, style});
            style.italic = true;
        } else if (tag.substr(0, 6) == "color=" && room) {
            if (auto c = parse_color(tag.substr(6))) {
                open.push_back({Tag::COLOR, style});
                style.color = c;
            } else {
                used = false;
            }
        } else if (tag == "/b") {
            used = close(Tag::BOLD);
        } else if (tag == "/i") {
            used = close(Tag::ITALIC);
        } else if (tag == "/color") {
            used = close(Tag::COLOR);
        } else {
            used = false;
        }
        if (!used) push_text(runs, style, s.substr(lb, rb - lb + 1));
        pos = rb + 1;
    }
    return runs;
}

std::string RichTextMarkup::escape(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        // A lone "]" is already plain text to parse, so replacing "[" is enough: "[b]" becomes
        // "[lb]b]", which parses back to the text "[b]".
        if (c == '[') {
            out += "[lb]";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace qel
