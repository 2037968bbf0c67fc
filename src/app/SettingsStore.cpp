/*
 * Moves the application's settings between an AppSettings value and a named-text storage, with
 * SettingsValues turning numbers and options into text and back. Load and Save handle the whole
 * set, while the multi-file folder has its own pair of functions and is not part of AppSettings.
 * Each function opens the storage itself before it reads or writes.
 */
#include "app/SettingsStore.h"

#include "app/SettingsValues.h"

namespace SettingsStore {
namespace {

using namespace SettingsValues;

// An absent value and a stored empty text look the same to the caller; where the difference
// matters, as for LastBS, Load asks the storage directly.
std::string ReadText(const SettingsStorage& storage, std::string_view name, std::size_t buffer) {
    return storage.Read(name, buffer).value_or(std::string());
}

// The default is a text that takes the same decoding as a stored value, so an absent option is off
// unless the caller passes something other than "False".
int ReadOption(const SettingsStorage& storage, std::string_view name, std::string_view missing = "False") {
    return DecodeOption(storage.Read(name, kOptionBuffer).value_or(std::string(missing)));
}

} // namespace

// A failed Open does not stop the reads; it only shows in the result, and values the storage does
// not give take their defaults.
bool Load(SettingsStorage& storage, AppSettings& settings) {
    const bool opened = storage.Open();
    settings = AppSettings{};

    settings.romFileText = ReadText(storage, kLastBin, kPathBuffer);

    // A missing LastBS means no scheme; a present one is decoded, so an empty text gives 0.
    if (const auto lastBS = storage.Read(kLastBS, kPathBuffer))
        settings.currentSchemePosition = DecodeInteger(*lastBS);
    else
        settings.currentSchemePosition = -1;

    settings.infoFilePath = ReadText(storage, kLastMulti, kPathBuffer);
    // The stored names count from 1 and the array from 0: number 1 fills quickPicks[0].
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        settings.quickPicks[std::size_t(number - 1)] = ReadText(storage, QuickPickName(number), kPathBuffer);

    // An absent count becomes an empty text, which decodes to 0; a stored "7" is out of range and
    // also ends as 0.
    settings.retryCount = ClampRetryCount(DecodeInteger(ReadText(storage, kRetryCount, kOptionBuffer)));
    settings.autoVerify = ReadOption(storage, kAutoVerify);
    settings.autoDownload = ReadOption(storage, kAutoDownload);
    settings.incrementalDownload = ReadOption(storage, kIncrementalDownload);
    // On until the user turns it off, also for settings saved before the option existed.
    settings.detectScheme = ReadOption(storage, kDetectScheme, "True");
    return opened;
}

bool Save(SettingsStorage& storage, const AppSettings& settings) {
    if (!storage.Open())
        return false;
    // The &= evaluates its right side even after a failure, so one value that cannot be written
    // does not keep the later ones from being tried.
    bool written = true;
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        written &= storage.Write(QuickPickName(number), settings.quickPicks[std::size_t(number - 1)]);
    written &= storage.Write(kLastBin, settings.romFileText);
    written &= storage.Write(kLastBS, EncodeInteger(settings.currentSchemePosition));
    written &= storage.Write(kLastMulti, settings.infoFilePath);
    written &= storage.Write(kRetryCount, EncodeInteger(settings.retryCount));
    written &= storage.Write(kAutoVerify, EncodeOption(settings.autoVerify));
    written &= storage.Write(kAutoDownload, EncodeOption(settings.autoDownload));
    written &= storage.Write(kIncrementalDownload, EncodeOption(settings.incrementalDownload));
    written &= storage.Write(kDetectScheme, EncodeOption(settings.detectScheme));
    // Close stands first so that it runs even when a write failed; the other order would skip it.
    return storage.Close() && written;
}

std::string ReadMultiFilePath(SettingsStorage& storage) {
    if (!storage.Open())
        return {};
    std::string folder = ReadText(storage, kMultiFilePath, kPathBuffer);
    storage.Close();
    return folder;
}

// Neither a failed Open nor a failed write is reported to the caller.
void WriteMultiFilePath(SettingsStorage& storage, const std::string& folder) {
    if (!storage.Open())
        return;
    storage.Write(kMultiFilePath, folder);
    storage.Close();
}

} // namespace SettingsStore
