#pragma once
// Connects the entities to the combat side's makers: once at start-up, with
// the behaviour table.

namespace qel {

class FieldInstall {
public:
    static void install();
};

}  // namespace qel
