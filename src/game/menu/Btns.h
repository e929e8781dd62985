// The menu controller. One per scene, on the menu object; created by the scene builder and
// destroyed at every reload. For now it carries the number format that every shown
// number goes through.
#pragma once

#include <string>

#include "engine/Object.h"

class Btns : public engine::Component {
public:
    // Cuts the value to a whole number and groups its digits in threes with ",":
    // 1234567 gives "1,234,567", -2500 gives "-2,500", 12.9 gives "12".
    static std::string WriteMyMoneyCorectly(float value);
};
