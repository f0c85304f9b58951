#pragma once
// The connection to the lobby: one per program (instance()), polled once a
// frame, always running. It says "hello" first on every open, logs in by
// password or by the remembered token, reconnects with back-off after a drop
// (not after the server says the account logged in "somewhere else"), keeps
// what the lobby last told it (people online, games, chat, friends, ranked
// match, hotfix table) and hands relay room messages and frames to the relay
// peer. Every message from the server is checked for type and size before it
// touches the kept state; a bad one is logged and dropped.
//
// Passwords and tokens are never logged; "login", "register" and
// "change_password" go only over wss:// or to this machine.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/RelayLink.h"
#include "online/SessionStore.h"
#include "platform/net/WsClient.h"
#include "platform/scene/Signal.h"

namespace qel {

class RelayPeer;

struct LobbyEndpoint {
    // Defaults of ours; settings section "lobby", keys "url" and "fallback_url".
    static constexpr const char* DEFAULT_URL = "wss://lobby.qel.game:9443";
    static constexpr const char* DEFAULT_FALLBACK_URL = "wss://lobby2.qel.game:9443";
    std::string url = DEFAULT_URL;
    // Tried once when the first address never answers.
    std::string fallback_url = DEFAULT_FALLBACK_URL;
    // PEM text; when set the server's certificate must be this one.
    std::string pinned_cert_pem;
};

class LobbyClient : public RelayLink {
public:
    using Clock = std::chrono::steady_clock;
    using json = nlohmann::json;

    static constexpr size_t CHAT_KEPT = 100;
    static constexpr size_t LOG_REPORT_MAX = 190000;
    static constexpr size_t LOG_NOTE_MAX = 500;
    static constexpr size_t MESSAGE_MAX = size_t(8) << 20;
    static constexpr size_t LIST_MAX = 20000;
    static constexpr size_t TEXT_MAX = 4096;
    static constexpr std::chrono::milliseconds BACKOFF_FIRST{1000};
    static constexpr std::chrono::milliseconds BACKOFF_MAX{30000};

    static LobbyClient& instance();

    LobbyClient();
    ~LobbyClient() override;
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // ---- set-up ------------------------------------------------------------
    void set_endpoint(const LobbyEndpoint& endpoint);
    const LobbyEndpoint& endpoint() const { return _endpoint; }
    // The address of the next connection.
    std::string url;
    // Where the remembered session lives; none: nothing is remembered.
    void set_session_store(std::optional<SessionStore> store) { _store = std::move(store); }
    // The wall clock for back-off; tests step their own.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    // The outfit sent as "set_outfit" after every "auth_ok".
    std::function<json()> outfit_source;
    // Packs the log for send_logs (the text as it will be sent, base64 of gzip).
    std::function<std::string()> log_source;
    // The relay peer of a relayed game; room messages and frames go to it.
    RelayPeer* relay_peer = nullptr;

    // Opens the connection (a no-op while one is open or under way).
    void connect();
    // Closes it and stops reconnecting until connect() is called again.
    void disconnect();
    // Runs the connection: reads and handles what came, reconnects when due.
    void poll();

    // ---- state -------------------------------------------------------------
    bool is_online() const;
    bool is_logged_in() const { return is_online() && !user.empty(); }
    bool is_admin() const { return is_logged_in() && (role == "admin" || role == "dev"); }
    bool is_staff() const { return is_logged_in() && (role == "mod" || role == "admin" || role == "dev"); }
    bool is_ranked() const { return !ranked_match.empty(); }
    bool reconnecting() const { return _want_reconnect && !is_online(); }
    bool relay_supported() const { return _relay; }
    bool remembers_session() const;

    std::string user;
    std::string role;
    json account = json::object();  // rating, games, wins, losses, xp, arena
    json achievements = json::object();
    json arena_run = json();
    json tuning = json::object();
    json welcome = json::object();
    std::vector<json> online;  // presence entries sorted by lower-case name
    json games = json::array();
    std::deque<json> chat;
    json friends = json::object();  // "friends", "incoming", "outgoing"
    json news = json::array();
    json ranked_match = json::object();
    json rejoin_offer = json::object();
    json arena_result = json::object();
    json ladder = json::object();
    bool match_server = false;
    std::string reply_to;  // the last whisperer
    std::string last_error;
    std::string version_refusal;

    // ---- account -----------------------------------------------------------
    bool register_account(const std::string& name, const std::string& password, bool remember);
    bool login(const std::string& name, const std::string& password, bool remember);
    // Logs in with the remembered session; false when there is none.
    bool login_saved();
    void logout();
    bool change_password(const std::string& old_password, const std::string& new_password);
    void match_login(const std::string& key);

    // ---- chat and people ---------------------------------------------------
    void send_chat(const std::string& line);
    void whisper(const std::string& to, const std::string& text);
    void request_profile(const std::string& name);
    void friend_request(const std::string& name);
    void friend_respond(const std::string& name, bool accept);
    void friend_remove(const std::string& name);
    void upload_outfit();
    void award_trophy(const std::string& name, const std::string& title);
    void remove_trophy(const std::string& name, int index);
    bool send_logs(const std::string& note);

    // ---- games -------------------------------------------------------------
    void host_game(const json& listing);
    void update_game(const json& fields);
    void close_game();
    void join_private(int64_t id, const std::string& password, bool watch);
    void ask_join(int64_t id);
    // `from`: the "from" of the lobby's join request (the asker's connection number).
    void join_answer(const json& from, bool ok);
    void rejoin_decline();
    void host_server_game(const json& settings, const std::string& title, const std::string& map, int max,
                          bool is_private, const std::string& password, bool spectate);

    // ---- ranked and match processes ---------------------------------------
    void queue_join(int turn_time = 60, const std::string& mode = "");
    void queue_leave();
    void match_hosting(int port, const std::string& map);
    void match_started();
    void match_leave();
    void report_result(const std::string& winner);
    void report_achievements(const json& report);
    void request_ladder(const std::string& mode);
    void arena_draft();
    void arena_pick(int round, int index);
    void arena_retire();
    void match_info(const std::string& map);
    void match_running();
    void match_report(const json& result);

    // Any message to the lobby (used by the update loader and the relay).
    void send(const json& msg);

    // ---- relay link --------------------------------------------------------
    bool link_open() const override { return is_online(); }
    void send_message(const json& msg) override { send(msg); }
    void send_frame(std::string_view bytes) override;
    void pump() override { poll(); }
    void attach_peer(RelayPeer* peer) override { relay_peer = peer; }
    void detach_peer(RelayPeer* peer) override {
        if (relay_peer == peer) relay_peer = nullptr;
    }

    // ---- events ------------------------------------------------------------
    Signal<const json&> chat_received;
    Signal<const std::string&> notice;
    Signal<> logged_in;
    Signal<const std::string&> auth_failed;
    Signal<> logged_out;
    Signal<> connection_changed;
    Signal<> online_changed;
    Signal<> games_changed;
    Signal<> friends_changed;
    Signal<const json&> profile_received;
    Signal<> news_changed;
    Signal<> role_changed;
    Signal<> arena_run_changed;
    Signal<> ranked_changed;
    Signal<int, const std::string&> achievement_unlocked;
    Signal<const json&> join_request;
    Signal<const json&> rejoin_offered;
    Signal<> tuning_changed;
    // Every message, after the client has handled it (typed "t").
    Signal<const std::string&, const json&> message;

    // The hook that takes a hotfix table (Tuning.apply unless in a match).
    static void _take_tuning(LobbyClient& client, const json& table);

    // Handles one server message as if it had arrived (scripted cases).
    void handle_text(const std::string& text);

private:
    struct Pending {
        json msg;
        bool secret = false;
    };
    void _open_socket();
    void _on_open();
    void _on_closed();
    void _send_now(const json& msg);
    void _queue_auth(json msg);
    bool _secrets_allowed();
    void _handle(const std::string& type, const json& msg);
    void _on_auth_ok(const json& msg);
    void _on_auth_error(const json& msg);
    void _on_chat(const json& msg);
    void _on_online(const json& msg, bool delta);
    void _on_achievement(const json& msg);
    void _forget_session();
    void _reset_session_state();
    void _local_notice(const std::string& text);
    void _tune_command(const std::string& args);

    LobbyEndpoint _endpoint;
    std::unique_ptr<WsClient> _ws;
    std::optional<SessionStore> _store;
    std::deque<Pending> _pending;
    bool _want_connection = false;
    bool _want_reconnect = false;
    bool _ever_opened = false;
    bool _tried_fallback = false;
    bool _was_open = false;
    bool _relay = false;
    bool _last_auth_token = false;
    bool _remember = false;
    std::string _session_user;
    std::string _session_token;
    std::chrono::milliseconds _backoff = BACKOFF_FIRST;
    Clock::time_point _retry_at{};
};

}  // namespace qel
