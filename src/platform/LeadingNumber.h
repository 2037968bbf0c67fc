#pragma once
#include <cstdint>
#include <string_view>

/// The leading decimal number of a text ("4096 Bytes." gives 4096): white space skipped, an optional
/// sign, the digits up to the first other character; 0 without digits. Saturates instead of overflowing.
std::int64_t LeadingNumber(std::string_view text);
