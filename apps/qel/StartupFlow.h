#pragma once
// The client started without match options: the one-shot copy of an older
// install's data, the log file, the verified update pack as the override
// pack, then the splash, the login screen (or "Play offline") and the main
// menu in a window, each match opened from the menu and back to it. A new
// update pack restarts the program with the same command line.

#include <string>
#include <vector>

namespace qel {

class ClientScript;
struct ClientOptions;

class StartupFlow {
public:
    // True when the command line asks for the menu: no arguments, or "--menu".
    static bool wanted(std::vector<std::string>& args);
    // Before the content is read: migration, log file, update pack.
    static void prepare();
    // `script`: the steps that drive the window instead of a person; none: a person.
    static int run(const ClientOptions& options, const std::vector<std::string>& args, ClientScript* script);
};

}  // namespace qel
