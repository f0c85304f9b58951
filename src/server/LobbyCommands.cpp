/*
 * Turns the command line into one run of the process: a single administration command, or the
 * server itself until a signal stops it. main parses the options and makes the data folder first,
 * since the commands and the server are given that folder. The account commands hold the folder's
 * lock, load the store, change one record in memory and save it by name. Making a certificate
 * touches no account, so it takes no lock.
 */
#include "server/LobbyCommands.h"

#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "server/AccountRecord.h"
#include "server/AccountStore.h"
#include "server/DataFolderLock.h"
#include "server/LobbyAccounts.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/LobbyText.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// Editing account files under a running server would be undone by its next
// save of that account, so the commands wait for it to stop.
bool lock_data_dir(DataFolderLock& lock, const LobbyConfig& config) {
    // The caller owns the lock object, so it lives until the command returns, after the save.
    if (lock.acquire(config.data_dir)) return true;
    Log::info("The lobby server is running on this data folder. Stop it, then run the command again.");
    return false;
}

// Loads the accounts and finds one; says so when there is none.
nlohmann::json* load_account(AccountStore& store, const std::string& account) {
    // The result points into store, so it is usable only while store lives; the commands change
    // the record in place and then save it.
    store.load();
    nlohmann::json* acc = store.find(account);
    if (!acc) Log::info("No account called '", account, "'.");
    return acc;
}

}  // namespace

bool LobbyCommands::prepare_data_dir(const LobbyConfig& config) {
    std::error_code ec;
    // Returning before the chmod keeps the mode an administrator gave an existing folder.
    if (fs::is_directory(config.data_dir, ec)) return true;
    fs::create_directories(config.data_dir, ec);
    if (ec) {
        Log::error("Could not create the data folder ", config.data_dir.string(), " (", ec.message(), ").");
        return false;
    }
    ::chmod(config.data_dir.c_str(), 0700);
    return true;
}

int LobbyCommands::set_role(const LobbyConfig& config, const std::string& account, const std::string& role_text) {
    DataFolderLock lock;
    if (!lock_data_dir(lock, config)) return 1;
    AccountStore store(config.data_dir);
    nlohmann::json* acc = load_account(store, account);
    if (!acc) return 1;
    bool ok = false;
    std::string role = LobbyAccounts::read_role(role_text, &ok);
    // Checked before the record is touched, so a mistyped role changes nothing.
    if (!ok) {
        Log::info("A role is 'mod', 'admin', 'dev' or 'none'.");
        return 1;
    }
    (*acc)[AccountRecord::ROLE] = role;
    // save gets the name held in the record, not the one typed on the command line.
    std::string stored = AccountRecord::name(*acc);
    if (!store.save({stored})) return 1;
    Log::info(stored, " is now ", LobbyAccounts::role_word(role), ".");
    return 0;
}

int LobbyCommands::reset_password(const LobbyConfig& config, const std::string& account, std::string password,
                                  std::istream& in) {
    DataFolderLock lock;
    if (!lock_data_dir(lock, config)) return 1;
    AccountStore store(config.data_dir);
    nlohmann::json* acc = load_account(store, account);
    if (!acc) return 1;
    if (password == "-") {
        password.clear();
        std::getline(in, password);
        // getline removes only the newline, so a line ending in CR LF still carries the '\r',
        // which would otherwise become part of the password.
        if (!password.empty() && password.back() == '\r') password.pop_back();
    }
    // End of input leaves the password empty, and it is measured here like any other.
    if (LobbyText::length(password) < LobbyAccounts::PASS_MIN) {
        Log::info("Passwords need at least ", LobbyAccounts::PASS_MIN, " characters.");
        return 1;
    }
    LobbyAccounts::set_password(*acc, password, config.hash_rounds);
    std::string stored = AccountRecord::name(*acc);
    if (!store.save({stored})) return 1;
    Log::info("Password for ", stored, " reset.");
    return 0;
}

CertRequest LobbyCommands::cert_request(const std::string& host) {
    CertRequest request;
    request.host = host;
    request.organization = "Wendrels";
    request.country = "GB";
    // Fixed bounds, not counted from today, so certificates made on different days share the same
    // validity.
    request.not_before = "20260101000000";
    request.not_after = "20360101000000";
    return request;
}

int LobbyCommands::make_cert(const LobbyConfig& config, const std::string& host) {
    std::error_code ec;
    // Absolute, so the logged paths still hold when the server is started from another directory.
    fs::path dir = fs::absolute(config.data_dir, ec);
    fs::path key = dir / "key.pem";
    fs::path cert = dir / "cert.pem";
    if (!Crypto::make_self_signed_cert(LobbyCommands::cert_request(host), key.string(), cert.string())) {
        Log::error("Could not make the certificate.");  // the reason is logged just before
        return 0;
    }
    Log::info("Wrote ", key.string(), " and ", cert.string(), " for ", host, ".");
    Log::info("Start the server with --tls-key and --tls-cert pointing at them, and give players");
    Log::info("cert.pem to save as server_cert.pem in the game's user folder; they connect with wss://", host, ":",
              config.port);
    return 0;
}

namespace {
// A signal handler gets only the signal number, so it reaches the server through this pointer.
LobbyServer* g_running = nullptr;
void on_signal(int) {
    if (g_running) g_running->stop();
}
}  // namespace

int LobbyCommands::main(const std::vector<std::string>& args, std::istream& in) {
    LobbyConfig config = LobbyConfig::from_args(args);
    if (!prepare_data_dir(config)) return 1;
    switch (config.command) {
        case LobbyConfig::Command::SET_ROLE:
            // from_args fills both entries for every command but NONE, with "" for a missing one,
            // so this indexing stays in range.
            return set_role(config, config.command_args[0], config.command_args[1]);
        case LobbyConfig::Command::RESET_PASSWORD:
            return reset_password(config, config.command_args[0], config.command_args[1], in);
        case LobbyConfig::Command::MAKE_CERT:
            return make_cert(config, config.command_args[0]);
        case LobbyConfig::Command::NONE:
            break;
    }
    LobbyServer server(config);
    if (!server.start()) return 1;
    // Set before the handlers go in, so the first signal finds a server to stop.
    g_running = &server;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Writing to a connection whose peer has gone would otherwise end the whole process; now the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    server.run();
    // The handlers stay installed while server is destroyed on return; a late signal then finds
    // null and does nothing.
    g_running = nullptr;
    return 0;
}

}  // namespace qel
