/*
 * Converts settings between their stored texts and the program's integers. Decoding accepts any
 * text and yields a usable value instead of an error, so callers need no check of their own.
 */
#include "app/SettingsValues.h"

#include <climits>

namespace SettingsValues {

std::string QuickPickName(int number) {
    return "QuickPick" + std::to_string(number);
}

// Skips leading blanks, takes one optional sign and stops at the first non-digit: " -12x" gives
// -12, and a text without digits gives 0.
int DecodeInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps a long number from overflowing; the cap is INT_MAX + 1 so
        // that INT_MIN can still be reached after negation.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string EncodeInteger(int value) {
    return std::to_string(value);
}

// Gives 0 for exactly "False" and 1 for all else, including an empty text and "false".
int DecodeOption(std::string_view text) {
    // The comparison covers the terminating NUL too: "Falsey" and "Fals" are both on.
    static constexpr std::string_view kOff("False\0", 6);
    std::string bytes(text);
    bytes.push_back('\0');
    return std::string_view(bytes).substr(0, 6) == kOff ? 0 : 1;
}

std::string EncodeOption(int option) {
    return option == 1 ? "True" : "False";
}

// A count outside 0 to 3 falls back to 0, not to the nearest bound: 4 gives 0.
int ClampRetryCount(int count) {
    return (count < 0 || count > 3) ? 0 : count;
}

} // namespace SettingsValues
