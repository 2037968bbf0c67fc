/*
 * Ties each stored value name to a read limit and to two functions: one fills an AppSettings field
 * from the stored text, the other turns the field back into text. Small makers build the rows for
 * plain texts, numbers and options. They capture a pointer to the member or an index, not a
 * settings object, so one row serves whichever AppSettings is passed to it. The rows are built at
 * the first request, and every caller then shares the same constant list.
 */
#include "shell/SettingsTable.h"

#include "shell/SettingsValues.h"

namespace {

using namespace SettingsValues;

// The text goes in and out unchanged. With the 1000-byte buffer and its NUL, the longest text that
// can be read back has 999 bytes; a longer one counts as missing at the next load.
SettingRow Text(std::string name, std::string AppSettings::*field) {
    return {std::move(name), kPathBuffer,
            [field](AppSettings& settings, std::string_view text) { settings.*field = std::string(text); },
            [field](const AppSettings& settings) { return settings.*field; }};
}

SettingRow QuickPick(int number) {
    // The stored names count from 1 and the array from 0, so QuickPick1 fills quickPicks[0]. The
    // number must lie between 1 and kQuickPickCount, as nothing here checks it.
    const auto index = std::size_t(number - 1);
    return {QuickPickName(number), kPathBuffer,
            [index](AppSettings& settings, std::string_view text) {
                settings.quickPicks[index] = std::string(text);
            },
            [index](const AppSettings& settings) { return settings.quickPicks[index]; }};
}

// The limit works only on reading: encode writes the field as it stands. A field outside the limit
// is therefore stored unchanged and corrected when it is next loaded.
SettingRow Integer(std::string name, std::size_t buffer, int AppSettings::*field,
                   int (*limit)(int) = nullptr) {
    return {std::move(name), buffer,
            [field, limit](AppSettings& settings, std::string_view text) {
                const int value = DecodeInteger(text);
                settings.*field = limit ? limit(value) : value;
            },
            [field](const AppSettings& settings) { return EncodeInteger(settings.*field); }};
}

// The field is an int, but decoding gives it only 0 or 1. Encoding writes "True" for exactly 1, so
// a field holding 2 would come back as 0.
SettingRow Option(std::string name, int AppSettings::*field) {
    return {std::move(name), kOptionBuffer,
            [field](AppSettings& settings, std::string_view text) { settings.*field = DecodeOption(text); },
            [field](const AppSettings& settings) { return EncodeOption(settings.*field); }};
}

std::vector<SettingRow> MakeTable() {
    std::vector<SettingRow> rows;
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        rows.push_back(QuickPick(number));
    rows.push_back(Text("LastBin", &AppSettings::romFileText));
    // A present LastBS is decoded, so an empty text gives 0; a missing one means no scheme (-1).
    rows.push_back(Integer("LastBS", kPathBuffer, &AppSettings::currentSchemePosition));
    rows.push_back(Text("LastMulti", &AppSettings::infoFilePath));
    // An out-of-range count falls back to 0 and not to the nearest end: a stored "5" gives 0,
    // while "3" stays 3.
    rows.push_back(Integer("RetryCount", kOptionBuffer, &AppSettings::retryCount, ClampRetryCount));
    rows.push_back(Option("AutoVerify", &AppSettings::autoVerify));
    rows.push_back(Option("AutoDownload", &AppSettings::autoDownload));
    rows.push_back(Option("IncrementalDownload", &AppSettings::incrementalDownload));
    // Missing (settings saved before the option existed) leaves it on.
    rows.push_back(Option("DetectScheme", &AppSettings::detectScheme));
    // Missing (or empty): Automatic, the discovery over every port.
    rows.push_back(Text(std::string(kChosenPort), &AppSettings::chosenPort));
    // The window's place; missing: the window system places it at its smallest size.
    rows.push_back(Integer("WindowLeft", kOptionBuffer, &AppSettings::windowLeft));
    rows.push_back(Integer("WindowTop", kOptionBuffer, &AppSettings::windowTop));
    rows.push_back(Integer("WindowWidth", kOptionBuffer, &AppSettings::windowWidth));
    rows.push_back(Integer("WindowHeight", kOptionBuffer, &AppSettings::windowHeight));
    rows.push_back(Option("WindowMaximised", &AppSettings::windowMaximised));
    // Several folders together may be longer than one path.
    rows.push_back({"LibraryFolders", kFolderListBuffer,
                    [](AppSettings& settings, std::string_view text) { settings.libraryFolders = text; },
                    [](const AppSettings& settings) { return settings.libraryFolders; }});
    rows.push_back(Text("LibraryExtensions", &AppSettings::libraryExtensions));
    return rows;
}

} // namespace

const std::vector<SettingRow>& SettingsTable() {
    // The local static is initialised once, at the first call, even when several threads call
    // together. The reference stays valid for the rest of the run, so callers may keep pointers to
    // its rows.
    static const std::vector<SettingRow> table = MakeTable();
    return table;
}
