#pragma once
// A lobby chat line read as a command: whispers ("/w", "/whisper", "/msg",
// "/tell" name text, "/r" text), "/role", "/trophy", "/tune" and the help
// words; anything else is a chat line.

#include <string>

#include <nlohmann/json.hpp>

namespace qel {

struct LobbyChatCommand {
    enum Kind { CHAT, WHISPER, REPLY, ROLE, TROPHY, HELP, TUNE };

    static constexpr const char* WHISPER_USAGE = "Whisper with  /w name message";
    static constexpr const char* ROLE_USAGE = "Give a role with  /role name mod   (or admin, or none)";
    static constexpr const char* TROPHY_USAGE = "Award a trophy with  /trophy name title";
    static constexpr const char* NOBODY_WHISPERED = "Nobody has whispered to you yet.";
    static constexpr const char* TUNE_USAGE =
        "Change a hotfix with  /tune spell field value   (or /tune clear spell, or /tune show)";
    static constexpr const char* TUNE_REFUSED = "Only developers can change hotfixes.";

    Kind kind = CHAT;
    std::string name;  // whisper target, role or trophy account
    std::string text;  // the message, role, title or the /tune arguments

    static LobbyChatCommand parse(const std::string& line);
    static std::string help_text(bool developer);

    struct Tune {
        bool show = false;
        bool clear = false;
        std::string key;
        std::string field;
        nlohmann::json value;
    };
    // "show" | "clear key" | "key field value" (the key may hold spaces;
    // the value is a number, true, false or null).
    static Tune parse_tune(const std::string& args);
};

}  // namespace qel
