/*
 * Formats a number into a status text, cut at 199 characters.
 */
#include "cart/JobTexts.h"

#include <cstdio>

std::string JobTexts::WithNumber(const char* format, long value) {
    char text[200];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
