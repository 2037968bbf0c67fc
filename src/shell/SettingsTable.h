#pragma once
#include "shell/AppSettings.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// One stored setting: its value name, its read limit, and how its text fills its AppSettings field and
/// comes back from it. A value that is missing (or longer than its limit) leaves the field at the
/// default a fresh AppSettings has.
struct SettingRow {
    std::string name;
    /// The read buffer in bytes, the terminating NUL included.
    std::size_t buffer;
    std::function<void(AppSettings&, std::string_view)> decode;
    std::function<std::string(const AppSettings&)> encode;
};

/// The value name of Device > Port's choice, read on its own before the start-up discovery.
inline constexpr std::string_view kChosenPort = "Port";

/// Every setting of the settings key, one row each, in the order they are written.
const std::vector<SettingRow>& SettingsTable();
