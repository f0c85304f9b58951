// qel-lobby: the headless lobby server. Options follow the program name,
// optionally after a "--" separator.

#include <iostream>
#include <string>
#include <vector>

#include "server/LobbyCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--") args.erase(args.begin());
    return qel::LobbyCommands::main(args, std::cin);
}
