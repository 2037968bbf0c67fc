/*
 * Composes temporary file names and parses them back to the writing process. Both directions share
 * kInfix and the dash-separated tail, so a change to the format must be made in both.
 */
#include "platform/TemporaryFileName.h"

#include <cstdio>

namespace {

constexpr std::string_view kInfix = ".new";

bool AllOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

} // namespace

std::string TemporaryFileName(std::string_view target, std::uint64_t pid, std::uint32_t unique) {
    char tail[40];
    // Process 42 with unique 255 gives -42-000000ff. The longest tail takes 30 characters and the
    // NUL, so it fits.
    std::snprintf(tail, sizeof tail, "-%llu-%08x", static_cast<unsigned long long>(pid), unsigned(unique));
    return std::string(target) + std::string(kInfix) + tail;
}

std::optional<std::uint64_t> TemporaryFileWriter(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(kInfix))
        return std::nullopt;
    std::string_view rest = name.substr(target.size() + kInfix.size());
    if (rest.empty())
        return 0;
    if (rest.front() != '-')
        return std::nullopt;
    rest.remove_prefix(1);
    const std::size_t dash = rest.find('-');
    // At most 19 digits are accepted, because even 19 nines fit into 64 bits and the loop below
    // cannot overflow. An empty number passes here but fails in AllOf.
    if (dash == std::string_view::npos || dash > 19)
        return std::nullopt;
    const std::string_view pid = rest.substr(0, dash);
    const std::string_view unique = rest.substr(dash + 1);
    // Earlier versions counted up from 0 instead of taking eight hexadecimal digits.
    if (!AllOf(pid, "0123456789") || !AllOf(unique, "0123456789abcdef") || unique.size() > 8)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : pid)
        value = value * 10 + std::uint64_t(digit - '0');
    return value;
}
