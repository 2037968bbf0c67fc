#pragma once
// The whole application installed in a folder of its own, for window tests against the simulated cartridge.
#include "database/RomDatabase.h"
#include "shell/ProgramLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> Image(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 13 + 7);
    return bytes;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// An installation in a folder of its own: the program's folder with its database, the user's
/// settings, the working directory (where LastImage.bin goes) and the cartridge on Com1 only. The
/// test's environment and working directory are given back at the end.
struct Installation {
    explicit Installation(const SimulatedCartridge& cartridge)
        : executable(dir.File("tessaland")), configFolder(dir.File("config")), work(dir.File("work")) {
        RomDatabase::Create(dir.File("vcsbase.mdb"));
        std::filesystem::create_directories(work);
        workingDirectory.emplace(work);
        environment.Set("TESSALAND_COM1", cartridge.DevicePath());
        for (const char* name : {"TESSALAND_COM2", "TESSALAND_COM3", "TESSALAND_COM4", "TESSALAND_COM5"})
            environment.Set(name, "");
    }
    std::string Rom(const std::vector<std::uint8_t>& bytes, const std::string& name = "game.bin") const {
        const std::string path = dir.File(name);
        WriteFile(path, bytes);
        return path;
    }
    /// The user's settings as a previous run left them.
    void WriteSettings(const std::string& content) const {
        const std::string path = ProgramLocation::SettingsFilePath(configFolder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, content);
    }
    std::string SettingsText() const { return ReadText(ProgramLocation::SettingsFilePath(configFolder)); }
    std::vector<std::uint8_t> LastImage() const { return ReadFileBytes(work + "/LastImage.bin"); }

    TempDir dir;
    std::string executable;
    std::string configFolder;
    std::string work;
    ScopedEnvironment environment;
    std::optional<ScopedWorkingDirectory> workingDirectory;
};
