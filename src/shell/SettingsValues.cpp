/*
 * Converts numbers and options between their stored texts and ints. Odd input yields a usable
 * value instead of an error.
 */
#include "shell/SettingsValues.h"

#include "platform/LeadingNumber.h"

#include <algorithm>
#include <climits>

namespace SettingsValues {

std::string QuickPickName(int number) {
    return "QuickPick" + std::to_string(number);
}

int DecodeInteger(std::string_view text) {
    // The clamp comes before the narrowing to int: "3000000000" gives 2147483647 instead of a
    // wrapped number.
    return int(std::clamp<std::int64_t>(LeadingNumber(text), INT_MIN, INT_MAX));
}

std::string EncodeInteger(int value) {
    return std::to_string(value);
}

int DecodeOption(std::string_view text) {
    // The comparison covers the terminating NUL too: "Falsey" and "Fals" are both on.
    static constexpr std::string_view kOff("False\0", 6);
    // The added NUL makes "False" six bytes long, so it equals kOff. An empty text becomes a
    // single NUL and counts as on.
    std::string bytes(text);
    bytes.push_back('\0');
    return std::string_view(bytes).substr(0, 6) == kOff ? 0 : 1;
}

std::string EncodeOption(int option) {
    return option == 1 ? "True" : "False";
}

int ClampRetryCount(int count) {
    return (count < 0 || count > 3) ? 0 : count;
}

} // namespace SettingsValues
