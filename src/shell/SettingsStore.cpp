#include "shell/SettingsStore.h"

#include "shell/SettingsTable.h"
#include "shell/SettingsValues.h"

namespace SettingsStore {
namespace {

using namespace SettingsValues;

std::string ReadText(const SettingsStorage& storage, std::string_view name, std::size_t buffer) {
    return storage.Read(name, buffer).value_or(std::string());
}

} // namespace

bool Load(SettingsStorage& storage, AppSettings& settings) {
    const bool opened = storage.Open();
    settings = AppSettings{};
    for (const SettingRow& row : SettingsTable())
        if (const auto text = storage.Read(row.name, row.buffer))
            row.decode(settings, *text);
    return opened;
}

bool Save(SettingsStorage& storage, const AppSettings& settings) {
    if (!storage.Open())
        return false;
    bool written = true;
    for (const SettingRow& row : SettingsTable())
        written &= storage.Write(row.name, row.encode(settings));
    return storage.Close() && written;
}

std::string ReadChosenPort(SettingsStorage& storage) {
    if (!storage.Open())
        return {};
    std::string port = ReadText(storage, kChosenPort, kPathBuffer);
    storage.Close();
    return port;
}

std::string ReadMultiFilePath(SettingsStorage& storage) {
    if (!storage.Open())
        return {};
    std::string folder = ReadText(storage, kMultiFilePath, kPathBuffer);
    storage.Close();
    return folder;
}

void WriteMultiFilePath(SettingsStorage& storage, const std::string& folder) {
    if (!storage.Open())
        return;
    storage.Write(kMultiFilePath, folder);
    storage.Close();
}

} // namespace SettingsStore
