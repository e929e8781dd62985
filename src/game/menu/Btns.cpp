#include "game/menu/Btns.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::string Btns::WriteMyMoneyCorectly(float value) {
    // Truncation toward zero; values a 32-bit count cannot hold are held at its ends
    // rather than left to undefined behaviour.
    std::int32_t n;
    if (std::isnan(value)) {
        n = 0;
    } else if (value >= 2147483648.0f) {
        n = std::numeric_limits<std::int32_t>::max();
    } else if (value <= -2147483648.0f) {
        n = std::numeric_limits<std::int32_t>::min();
    } else {
        n = static_cast<std::int32_t>(value);
    }
    std::string digits = std::to_string(n);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string grouped;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (count > 0 && count % 3 == 0) grouped.insert(grouped.begin(), ',');
        grouped.insert(grouped.begin(), *it);
        ++count;
    }
    return negative ? "-" + grouped : grouped;
}
