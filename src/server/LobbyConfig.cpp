/*
 * Walks the arguments once, storing option values over the defaults and noting where each command
 * stands, then picks one command and reads its arguments by position. An option's value is stepped
 * over, a command's arguments are not, and options may stand before or after a command. A later
 * option overrides an earlier one.
 */
#include "server/LobbyConfig.h"

#include <charconv>

#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/io/UserPaths.h"

namespace qel {

static bool read_int(const std::string& text, int64_t* out) {
    int64_t value = 0;
    // from_chars skips no spaces and takes no '+', and the whole text must be used up: "9080"
    // passes, while "", "+80", "80a" and numbers beyond 64 bits fail and leave out as it was.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

LobbyConfig LobbyConfig::from_args(const std::vector<std::string>& args) {
    LobbyConfig config;
    config.data_dir = UserPaths::user_dir() / "server";
    // The first command in this order wins when several are given.
    struct Found {
        Command command;
        // Index of the command's own word in args; its arguments are the two after it.
        size_t at;
    };
    std::vector<Found> commands;
    auto value_at = [&](size_t i) -> std::string { return i < args.size() ? args[i] : std::string(); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A trailing option without its value keeps its default.
        bool has_value = i + 1 < args.size();
        if (arg == "--port" && has_value) {
            int64_t port = 0;
            // ++i steps over the value so it is not read as an option itself. 65536 fails the
            // range test and leaves the port as it was.
            if (read_int(args[++i], &port) && port >= 0 && port <= 65535) {
                config.port = static_cast<uint16_t>(port);
            } else {
                Log::warn("LOBBY ", "ignored --port ", LogText::clean(args[i]), ": not a port number");
            }
        } else if (arg == "--public-host" && has_value) {
            config.public_host = args[++i];
        } else if (arg == "--max-clients" && has_value) {
            int64_t n = 0;
            // A value of 1 becomes 2; text that is no number changes nothing.
            if (read_int(args[++i], &n)) config.max_clients = std::max<int64_t>(n, 2);
        } else if (arg == "--player-hosted") {
            config.player_hosted = true;
        } else if (arg == "--max-matches" && has_value) {
            int64_t n = 0;
            // The automatic -1 comes only from leaving the option out: "--max-matches -1" gives 0.
            if (read_int(args[++i], &n)) config.max_matches = std::max<int64_t>(n, 0);
        } else if (arg == "--data" && has_value) {
            config.data_dir = args[++i];
        } else if (arg == "--tls-key" && has_value) {
            config.tls_key = args[++i];
        } else if (arg == "--tls-cert" && has_value) {
            config.tls_cert = args[++i];
        } else if (arg == "--game-pack" && has_value) {
            config.game_pack = args[++i];
        } else if (arg == "--set-role") {
            commands.push_back({Command::SET_ROLE, i});
        } else if (arg == "--reset-password") {
            commands.push_back({Command::RESET_PASSWORD, i});
        } else if (arg == "--make-cert") {
            commands.push_back({Command::MAKE_CERT, i});
        }
    }
    // Preference outside, position inside: "--make-cert h --set-role anna mod" runs SET_ROLE, and
    // of two --set-role the first counts.
    for (Command wanted : {Command::SET_ROLE, Command::RESET_PASSWORD, Command::MAKE_CERT}) {
        for (const Found& found : commands) {
            if (found.command != wanted) continue;
            config.command = wanted;
            config.command_args = {value_at(found.at + 1), value_at(found.at + 2)};
            if (wanted == Command::MAKE_CERT) {
                // The host is optional: another option is not a host name.
                std::string host = config.command_args[0];
                // "--make-cert --port 9443" gives localhost, and the loop above has already taken
                // the port.
                if (host.empty() || host.rfind("--", 0) == 0) host = "localhost";
                config.command_args = {host, ""};
            }
            return config;
        }
    }
    return config;
}

}  // namespace qel
