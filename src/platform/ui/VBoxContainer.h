#pragma once
// A column of children; see BoxContainer.

#include "platform/ui/BoxContainer.h"

namespace qel {

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace qel
