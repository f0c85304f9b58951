#pragma once
// Wires the practice rules into every match of the process: a lesson when the
// settings hold "tutorial", the sandbox when they hold "sandbox": true (both
// offline only), the lesson's arena size, and the practice target's minion
// behaviour. Called once at start-up by the client, tools and tests.

namespace qel {

class PracticeInstall {
public:
    static void install();
};

}  // namespace qel
