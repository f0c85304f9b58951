/*
 * Splits a typed chat line into a kind, a name and a text, without sending it or checking who
 * typed it. parse tries the command words in turn and leaves missing parts empty, which
 * LobbyClient::send_chat mostly answers with a usage text. The arguments of /tune stay one string
 * until parse_tune takes them apart.
 */
#include "online/LobbyChatCommand.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace qel {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The first word and the rest, both trimmed.
std::pair<std::string, std::string> split_word(const std::string& s) {
    std::string t = trim(s);
    size_t sp = t.find_first_of(" \t");
    if (sp == std::string::npos) return {t, ""};
    return {t.substr(0, sp), trim(t.substr(sp + 1))};
}

// Lowers the case of the line but not of the word, so the word must be given in lower case. The
// blank or line end required after it keeps "/r" from matching "/role" and "/w" from matching
// "/whisper".
bool starts_word(const std::string& line, const char* word) {
    std::string w(word);
    if (line.size() < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != w[i]) return false;
    }
    return line.size() == w.size() || line[w.size()] == ' ' || line[w.size()] == '\t';
}

}  // namespace

LobbyChatCommand LobbyChatCommand::parse(const std::string& raw) {
    LobbyChatCommand cmd;
    std::string line = trim(raw);
    // Set before the tests, so an unknown word such as "/dance" falls through as CHAT with its
    // whole line.
    cmd.text = line;
    if (line.empty() || line[0] != '/') return cmd;
    for (const char* w : {"/w", "/whisper", "/msg", "/tell"}) {
        if (starts_word(line, w)) {
            cmd.kind = WHISPER;
            auto [name, text] = split_word(line.substr(std::string(w).size()));
            cmd.name = name;
            cmd.text = text;
            return cmd;
        }
    }
    if (starts_word(line, "/r")) {
        cmd.kind = REPLY;
        cmd.text = trim(line.substr(2));
        return cmd;
    }
    if (starts_word(line, "/role") || starts_word(line, "/trophy")) {
        bool role = starts_word(line, "/role");
        cmd.kind = role ? ROLE : TROPHY;
        auto [name, text] = split_word(line.substr(role ? 5 : 7));
        cmd.name = name;
        cmd.text = role ? split_word(text).first : text;
        // A role is one word: "/role bob mod now" leaves "now" over, and the emptied text makes
        // send_chat show the usage. A trophy title keeps its spaces.
        if (role && !split_word(text).second.empty()) cmd.text.clear();
        return cmd;
    }
    for (const char* w : {"/help", "/commands", "/?"}) {
        if (starts_word(line, w)) {
            cmd.kind = HELP;
            return cmd;
        }
    }
    if (starts_word(line, "/tune")) {
        cmd.kind = TUNE;
        cmd.text = trim(line.substr(5));
        return cmd;
    }
    return cmd;
}

std::string LobbyChatCommand::help_text(bool developer) {
    std::string out =
        "Chat commands:\n"
        "  /w name message   whisper to a player (also /whisper, /msg, /tell)\n"
        "  /r message   answer the last whisper\n"
        "  /help   this list (also /commands, /?)";
    if (developer) {
        out +=
            "\n  /role name role   give a role (mod, admin or none)"
            "\n  /trophy name title   award a trophy"
            "\n  /tune spell field value   change a hotfix (/tune clear spell, /tune show)";
    }
    return out;
}

LobbyChatCommand::Tune LobbyChatCommand::parse_tune(const std::string& args) {
    Tune t;
    std::string a = trim(args);
    if (a == "show") {
        t.show = true;
        return t;
    }
    if (starts_word(a, "clear")) {
        t.clear = true;
        t.key = trim(a.substr(5));
        return t;
    }
    // Taken from the end, since the key may be several words: "Fire Ball damage 40" gives value
    // 40, field "damage" and key "Fire Ball".
    std::vector<std::string> words;
    std::istringstream in(a);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() < 3) return t;
    std::string value = words.back();
    if (value == "true") t.value = true;
    else if (value == "false") t.value = false;
    else if (value == "null") t.value = nullptr;
    else {
        char* end = nullptr;
        double v = std::strtod(value.c_str(), &end);
        // strtod must use up the whole word, so "40x" is refused. The key is filled in last, so
        // this return leaves it empty, which _tune_command takes as wrong usage.
        if (end == value.c_str() || *end != '\0') return t;
        t.value = v;
    }
    t.field = words[words.size() - 2];
    std::string key;
    for (size_t i = 0; i + 2 < words.size(); ++i) key += (i ? " " : "") + words[i];
    t.key = key;
    return t;
}

}  // namespace qel
