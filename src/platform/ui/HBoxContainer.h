#pragma once
// A row of children; see BoxContainer.

#include "platform/ui/BoxContainer.h"

namespace qel {

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

}  // namespace qel
