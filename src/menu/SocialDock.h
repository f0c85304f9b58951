#pragma once
// The social dock at the side of the hub: lobby chat and whispers (the
// lobby client's chat commands), the people online with their status,
// friends and friend requests, and the player's ignore list. Chat from an
// ignored name is not shown. Names and lines from the network are plain
// text (labels never read markup). Chat and the people online are foldable
// sections: a press on a heading folds or opens it, its chevron shows which.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class Label;
class LineEdit;
class LobbyClient;

class SocialDock : public VBoxContainer {
public:
    static constexpr size_t LINES_SHOWN = 100;
    static constexpr size_t PEOPLE_SHOWN = 200;
    static constexpr const char* PLACEHOLDER = "Say something";

    explicit SocialDock(LobbyClient& lobby);
    ~SocialDock() override;

    // The ignore list: "settings.cfg" section "social", key "ignored" (read
    // once, then kept); empty when the file cannot be read.
    static const std::vector<std::string>& ignored();
    static bool is_ignored(const std::string& name);
    static bool set_ignored(const std::string& name, bool on);
    static void forget_cache();

    void send_line(const std::string& line);
    // Rebuilds the people list from the lobby's presence (throttled by the caller).
    void refresh_people();
    const std::vector<std::string>& lines() const { return _lines; }
    const LineEdit* input() const { return _input; }
    const std::vector<std::string>& people_shown() const { return _people; }

private:
    void _on_chat(const nlohmann::json& entry);
    void _on_notice(const std::string& text);
    void _add_line(const std::string& text);
    // A heading with its chevron, and the column it folds.
    VBoxContainer* _section(const std::string& title);

    LobbyClient& _lobby;
    VBoxContainer* _log = nullptr;
    VBoxContainer* _people_box = nullptr;
    LineEdit* _input = nullptr;
    std::vector<std::string> _lines;
    std::vector<std::string> _people;
    uint64_t _chat_slot = 0;
    uint64_t _notice_slot = 0;
    uint64_t _online_slot = 0;
    uint64_t _friends_slot = 0;
};

}  // namespace qel
