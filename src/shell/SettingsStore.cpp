/*
 * Moves the settings between AppSettings and the storage by walking SettingsTable, whose rows pair
 * a value's name with its decoding and encoding, so Load and Save cover the same values. The
 * chosen port and the multi-file path can also be handled singly, without touching the other
 * settings.
 */
#include "shell/SettingsStore.h"

#include "shell/SettingsTable.h"
#include "shell/SettingsValues.h"

namespace SettingsStore {
namespace {

using namespace SettingsValues;

// Makes a value that is missing look the same as one stored empty.
std::string ReadText(const SettingsStorage& storage, std::string_view name, std::size_t buffer) {
    return storage.Read(name, buffer).value_or(std::string());
}

// One value read outside Load: the key is opened for it and closed again.
std::string ReadOnItsOwn(SettingsStorage& storage, std::string_view name) {
    if (!storage.Open())
        return {};
    std::string text = ReadText(storage, name, kPathBuffer);
    storage.Close();
    return text;
}

} // namespace

bool Load(SettingsStorage& storage, AppSettings& settings) {
    const bool opened = storage.Open();
    // Defaults go in first, so a value the storage lacks keeps its default and nothing of the
    // caller's earlier settings remains.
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
    // The &= remembers a failure without ending the loop, so the rows after it are still written.
    for (const SettingRow& row : SettingsTable())
        written &= storage.Write(row.name, row.encode(settings));
    // Close stands on the left of && so that it runs even when a write has failed.
    return storage.Close() && written;
}

std::string ReadChosenPort(SettingsStorage& storage) {
    return ReadOnItsOwn(storage, kChosenPort);
}

std::string ReadMultiFilePath(SettingsStorage& storage) {
    return ReadOnItsOwn(storage, kMultiFilePath);
}

void WriteMultiFilePath(SettingsStorage& storage, const std::string& folder) {
    if (!storage.Open())
        return;
    storage.Write(kMultiFilePath, folder);
    storage.Close();
}

} // namespace SettingsStore
