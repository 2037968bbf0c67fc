// The settings file: read as the window reads it at start, every value decoded, then written and
// read again (the values must read back as they were).
#include "FuzzInput.h"
#include "platform/IniSettingsStorage.h"
#include "shell/SettingsStore.h"
#include "shell/SettingsValues.h"

#include <cstdlib>

namespace {

bool Same(const AppSettings& a, const AppSettings& b) {
    return a.quickPicks == b.quickPicks && a.romFileText == b.romFileText &&
           a.currentSchemePosition == b.currentSchemePosition && a.infoFilePath == b.infoFilePath &&
           a.retryCount == b.retryCount && a.autoVerify == b.autoVerify && a.autoDownload == b.autoDownload &&
           a.incrementalDownload == b.incrementalDownload && a.detectScheme == b.detectScheme;
}

AppSettings Load(const std::string& path) {
    IniSettingsStorage storage(path, "Settings");
    AppSettings settings;
    SettingsStore::Load(storage, settings);
    storage.Close();
    SettingsStore::ReadMultiFilePath(storage);
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file("settings.ini");
    const std::string_view text = TextOf(data, size);
    SettingsValues::DecodeInteger(text);
    SettingsValues::DecodeOption(text);
    SettingsValues::ClampRetryCount(SettingsValues::DecodeInteger(text));

    const AppSettings first = Load(file.Write(text));
    IniSettingsStorage storage(file.Path(), "Settings");
    if (SettingsStore::Save(storage, first) && !Same(Load(file.Path()), first))
        std::abort(); // a saved value did not read back
    return 0;
}
