#pragma once
#include "platform/SettingsStorage.h"
#include "shell/AppSettings.h"

#include <string>

/// Loads and saves AppSettings as the values of one settings key.
namespace SettingsStore {

/// Opens the key and reads every value into settings; a missing or unreadable value gives its default.
/// Returns false when the key could not be opened: then every setting has its default.
/// The key is left open; the caller closes it when the main window's initialisation ends.
bool Load(SettingsStorage& storage, AppSettings& settings);

/// Opens the key, writes every value and closes it; a failure is silent (the result tells it).
bool Save(SettingsStorage& storage, const AppSettings& settings);

/// The Port value (Device > Port), which the start-up discovery needs before Load runs; opens and
/// closes the key. Empty when missing: Automatic.
std::string ReadChosenPort(SettingsStorage& storage);

/// MultiFilePath, read and written by the multicart page when it needs it; each opens and closes the key.
std::string ReadMultiFilePath(SettingsStorage& storage);
void WriteMultiFilePath(SettingsStorage& storage, const std::string& folder);

} // namespace SettingsStore
