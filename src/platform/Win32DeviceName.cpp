/*
 * Puts bare COM names into the device namespace and copies other names unchanged. Case is ignored
 * in the check but kept in the result: com12 becomes \\.\com12.
 */
#include "platform/Win32DeviceName.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsComName(std::string_view name) {
    // COM plus one digit is the shortest match; this also keeps the indexing below in range.
    if (name.size() < 4)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i])
            return false;
    return std::ranges::all_of(name.substr(3),
                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

std::string Win32DeviceName(std::string_view portName) {
    if (!IsComName(portName))
        return std::string(portName);
    return "\\\\.\\" + std::string(portName);
}
