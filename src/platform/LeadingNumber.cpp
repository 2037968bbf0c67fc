/*
 * Parses byte by byte without a failure result, so "abc" and "0" both give 0.
 */
#include "platform/LeadingNumber.h"

#include <cctype>
#include <limits>

std::int64_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Testing before multiplying keeps the product in range; once at kLimit, further digits
        // leave it there.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    // Cannot overflow, because a negative number saturates at -kLimit, one above the type's
    // minimum.
    return negative ? -value : value;
}
