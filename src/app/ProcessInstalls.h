#pragma once
// The process-wide installs a match needs, made once by the program and
// undone when it ends: the spell records' content, the shots' behaviours by
// name, outfit unlocks and the familiars' charge icons. The rules a match plays by are no install: each
// match is built with its own set (StandardRules).

#include <memory>

namespace qel {

class ContentDir;

class ProcessInstalls {
public:
    // content: where the spell records come from (null keeps the loader's own).
    explicit ProcessInstalls(std::shared_ptr<const ContentDir> content);
    ~ProcessInstalls();
    ProcessInstalls(const ProcessInstalls&) = delete;
    ProcessInstalls& operator=(const ProcessInstalls&) = delete;
};

}  // namespace qel
