#pragma once
// The social side of the lobby: chat and whispers, who is online (sent once
// whole, then as deltas), friends and requests, profiles, the news and each
// account's outfit as others see it.
//
// An outfit change owes no answer but the presence update that shows it, so
// changes are gathered per account and written once per coalescing delay;
// the update goes out only after the write, so whatever anyone was shown is
// on disk.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class LobbySocial {
public:
    static constexpr size_t CHAT_MAX = 200;
    static constexpr size_t CHAT_BURST = 5;        // lines per connection ...
    static constexpr double CHAT_WINDOW = 5.0;     // ... in this many seconds
    static constexpr size_t MAX_FRIENDS = 200;
    static constexpr size_t NEWS_MAX = 8;
    static constexpr size_t NEWS_FILE_MAX = 1 << 20;

    explicit LobbySocial(LobbyServer& server);

    void on_chat(Client& c, const nlohmann::json& msg);
    void on_whisper(Client& c, const nlohmann::json& msg);
    void on_profile(Client& c, const nlohmann::json& msg);
    void on_friend_request(Client& c, const nlohmann::json& msg);
    void on_friend_respond(Client& c, const nlohmann::json& msg);
    void on_friend_remove(Client& c, const nlohmann::json& msg);
    void on_set_outfit(Client& c, const nlohmann::json& msg);

    // Writes and announces the outfit changes whose delay has passed (or all
    // of them); called once per pass of the loop.
    void flush_outfits(bool all = false);

    // Presence changes are gathered while the loop handles what is ready and
    // announced together right after, as one delta: a burst of logins costs
    // each listener one delta, not one per login. A list sent meanwhile
    // already holds what changed before it, and its receiver gets only what
    // changed after.
    void broadcast_online();
    // The same when only this account's entry can have changed (it logged
    // in or dropped): one entry is looked at, not every one.
    void broadcast_online_of(const std::string& lower);
    void send_online_list(Client& c);
    // A line to everyone logged in that follows the presence changes made
    // before it (it goes out with them, after their delta).
    void announce(const nlohmann::json& msg);
    // Sends the gathered changes and lines.
    void flush_presence();
    void send_friends(Client& c);
    void push_friends_of(const std::string& lower_name);

    nlohmann::json profile(const std::string& lower_name);
    std::string status_of(const Client& c);
    std::string display(const std::string& lower_name);
    nlohmann::json load_news();
    nlohmann::json arena_run_of(const nlohmann::json& record);
    // The line as it will be shown, or nothing when it is empty or the
    // connection is over its rate (which it is told).
    std::optional<std::string> clean_chat(Client& c, const std::string& text);

    static nlohmann::json clean_outfit(const nlohmann::json& outfit);

private:
    nlohmann::json _online_entries();
    nlohmann::json _chat_line(const Client& from, const std::string& text);
    void _answer_request(Client& c, const std::string& asker_lower, bool accept);

    LobbyServer& _server;
    // The presence entry last announced, by lower-case name, with its wire
    // form: a newcomer's full list is joined from those, not rebuilt.
    struct Announced {
        nlohmann::json entry;
        std::string wire;
    };
    std::map<std::string, Announced> _announced;
    // Changed since the last delta went out, by lower-case name.
    struct Changed {
        uint64_t seq = 0;       // change count at its last change
        bool known = false;     // in the last delta's state (listeners know it)
        std::string gone_name;  // shown name, for "gone"
    };
    std::map<std::string, Changed> _changed;
    struct Line {
        uint64_t seq = 0;
        std::shared_ptr<const std::string> wire;
    };
    std::vector<Line> _lines;
    uint64_t _seq = 0;        // presence changes and lines so far
    bool _recompute = false;  // every entry may have changed
    bool _flush_posted = false;
    void _set_entry(const std::string& lower, std::optional<nlohmann::json> entry);
    void _recompute_all();
    void _post_flush();
    struct PendingOutfit {
        nlohmann::json outfit;  // cleaned
        std::chrono::steady_clock::time_point due;
    };
    std::map<std::string, PendingOutfit> _pending_outfits;  // lower-case name
};

}  // namespace qel
