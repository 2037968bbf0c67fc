#pragma once
#include "catalogue/IdentifyRom.h"
#include "catalogue/RomChoiceView.h"
#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "multicart/BuildMulticartImage.h"
#include "multicart/MulticartSelection.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

/// The pages identification fills, remembering the path and scheme it chose.
class IdentifiedPages : public RomChoiceView, public RomInfoView {
public:
    void SetRomPath(const std::string& path) override { romPath = path; }
    void SetRomSizeText(const std::string&) override {}
    void SelectScheme(int position) override { scheme = position; }
    int SelectedScheme() const override { return scheme; }
    void Refresh() override {}
    RomRecord& CurrentRecord() override { return record; }

    std::string romPath;
    int scheme = -1;
    RomRecord record;
};

/// A multicart selection with a real database file and ROM files in a temporary folder, which is
/// also the start directory of the build.
class MulticartRig {
public:
    MulticartRig() : databasePath(dir.File("vcsbase.mdb")) { RomDatabase::Create(databasePath); }

    void OpenDatabase() { database.Open(databasePath, messages); }

    /// A ROM file of size bytes, every byte derived from seed and its offset so that copies can be told
    /// apart.
    std::string Rom(const std::string& name, std::size_t size, std::uint8_t seed = 1) {
        const std::string path = dir.File(name);
        WriteFile(path, RomBytes(size, seed));
        return path;
    }
    static std::vector<std::uint8_t> RomBytes(std::size_t size, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(seed * 31 + i * 7 + i / 251);
        return bytes;
    }

    IdentificationContext Identification() {
        return {database, pages, pages, messages, lastDownloadedPath, currentScheme, true};
    }

    /// A fresh table of the type, its image "multi.bin" in the folder.
    void Type(int index) {
        selection.SelectType(index);
        selection.RebuildEntryTable();
        selection.SetImagePath(dir.File("multi.bin"));
    }
    /// Create, with the folder as the start directory.
    MulticartBuildResult Build(const MulticartBuildRules& rules = {}) {
        IdentificationContext identification = Identification();
        return BuildMulticartImage(selection, dir.Path().string(), identification, rules);
    }
    std::vector<std::uint8_t> Image() const { return ReadFileBytes(selection.ImagePath()); }

    /// The messages shown since the last call, as "caption|text".
    std::vector<std::string> NewMessages() {
        std::vector<std::string> texts;
        for (std::size_t i = m_seen; i < messages.Shown().size(); ++i)
            texts.push_back(messages.Shown()[i].caption + "|" + messages.Shown()[i].text);
        m_seen = messages.Shown().size();
        return texts;
    }

    TempDir dir;
    std::string databasePath;
    FakeMessageBox messages;
    RomDatabase database;
    IdentifiedPages pages;
    std::string lastDownloadedPath;
    int currentScheme = -1;
    MulticartSelection selection;

private:
    std::size_t m_seen = 0;
};
