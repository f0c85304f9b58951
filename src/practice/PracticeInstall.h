#pragma once
// The practice part of a match's rules: a lesson when the settings hold
// "tutorial", the sandbox when they hold "sandbox": true (both offline only),
// and the lesson's arena size. install() registers the practice target's
// minion behaviour, once at start-up.

namespace qel {

class MatchRules;

class PracticeInstall {
public:
    static void add_rules(MatchRules& rules);
    static void install();
};

}  // namespace qel
