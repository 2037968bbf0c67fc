/*
 * Keeps a multicart selection in the IMAGES section of a profile file, and starts or deletes such
 * files. Saving and loading must agree on the keys, so both build the row keys with RowKey. Saving
 * reports failure in its result, while loading falls back to defaults for missing keys.
 */
#include "multicart/MulticartInfoFile.h"

#include "multicart/MenuName.h"
#include "multicart/MulticartSelection.h"
#include "multicart/NormaliseFilePath.h"
#include "platform/FileError.h"
#include "platform/PathParts.h"
#include "platform/ProfileFile.h"
#include "ports/MessageBoxes.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr std::string_view kSection = "IMAGES";
constexpr std::size_t kShortValueBuffer = 20;
constexpr std::size_t kImagePathBuffer = 1000;
constexpr std::size_t kRowValueBuffer = 500;

// Row 7 with the prefix "Menu" gives "Menu007"; changing the padding would leave the rows of
// existing files unfound.
std::string RowKey(const char* prefix, int row) {
    char key[16];
    std::snprintf(key, sizeof key, "%s%03d", prefix, row);
    return key;
}

// The folder parts of both paths stay, so the paths name a place but no file afterwards.
void EmptySelection(MulticartSelection& selection) {
    selection.ClearAllEntries();
    selection.SetInfoFilePath(FolderOfPath(selection.InfoFilePath()));
    selection.SetImagePath(FolderOfPath(selection.ImagePath()));
}

} // namespace

bool RomPathFitsInfoFile(std::string_view path) {
    return path.find_first_of("\r\n") == std::string_view::npos;
}

InfoFileSave SaveInfoFile(MulticartSelection& selection, MessageBoxes& messages, InfoFileWrite write) {
    if (!selection.Type()) {
        messages.Show({std::string(kSelectTypeCaption), std::string(kSelectTypeText), MessageIcon::None,
                       MessageButtons::Ok});
        return {InfoFileSaveOutcome::NoType, {}};
    }
    // The normalised path is stored before anything is written, so the selection keeps it even
    // when the save fails.
    selection.SetInfoFilePath(NormaliseFilePath(selection.InfoFilePath(), ".MUL"));
    const std::string& path = selection.InfoFilePath();

    // Unless the write is Fresh, the file's present content is the starting point, and keys not
    // set below carry over from it.
    ProfileFile file = write == InfoFileWrite::Fresh ? ProfileFile() : ProfileFile::Load(path);
    // A value left out would come back as another selection than the one saved.
    std::string refused;
    // Only the first refused key is remembered; the later values are still set, but in memory
    // only.
    const auto set = [&](const std::string& key, const std::string& value) {
        if (!file.SetString(kSection, key, value) && refused.empty())
            refused = key + ": the value holds a line break, which an info file cannot keep";
    };
    set("TYPE", std::to_string(selection.TypeIndex()));
    set("BINPATH", selection.ImagePath());
    set("TVTYPE", selection.Tv() == TvStandard::Ntsc ? "NTSC" : "PAL");
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        set(RowKey("Menu", row), selection.Entry(row).menuName);
        set(RowKey("File", row), selection.Entry(row).filePath);
    }
    // Checked before Save, so a refused value leaves the file on disk as it was.
    if (!refused.empty())
        return {InfoFileSaveOutcome::WriteFailed, refused};
    try {
        file.Save(path);
    } catch (const FileError& error) {
        return {InfoFileSaveOutcome::WriteFailed, error.Cause()};
    }
    return {InfoFileSaveOutcome::Saved, {}};
}

void LoadInfoFile(MulticartSelection& selection) {
    const ProfileFile file = ProfileFile::Load(selection.InfoFilePath());
    const std::string type = file.GetString(kSection, "TYPE", "0", kShortValueBuffer);
    // Only a single digit from 0 to 3 selects a type; "12" or "x" leaves the selection's present
    // type in place.
    if (type.size() == 1 && type[0] >= '0' && type[0] <= '3')
        selection.SelectType(type[0] - '0');
    selection.SetImagePath(file.GetString(kSection, "BINPATH", "", kImagePathBuffer));
    selection.SetTv(file.GetString(kSection, "TVTYPE", "PAL", kShortValueBuffer) == "NTSC" ? TvStandard::Ntsc
                                                                                           : TvStandard::Pal);
    // Has to follow the type and come before the loop, which takes its row count from the rebuilt
    // table and fills it.
    selection.RebuildEntryTable();
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const std::string name = file.GetString(kSection, RowKey("Menu", row), "", kRowValueBuffer);
        // The name is only cut to 13 characters, not checked against the menu's character set;
        // EncodeMenuName later turns what cannot be drawn into blanks.
        selection.SetEntry(row, name.substr(0, kMenuNameLength),
                           file.GetString(kSection, RowKey("File", row), "", kRowValueBuffer));
    }
}

bool NewInfoFile(MulticartSelection& selection, MessageBoxes& messages) {
    // An empty selection has nothing to lose, so no question is asked; false means the user
    // declined and nothing changed.
    if (selection.HasContent()) {
        const MessageAnswer answer = messages.Show(
            {kInfoFileQuestionCaption,
             "Do you really want to create a new Multicart Info File ? All current selections will "
             "be lost !",
             MessageIcon::Question, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes)
            return false;
    }
    EmptySelection(selection);
    return true;
}

void DeleteInfoFile(MulticartSelection& selection, MessageBoxes& messages) {
    const std::string& path = selection.InfoFilePath();
    const MessageAnswer answer =
        messages.Show({kInfoFileQuestionCaption,
                       "Do you really want to delete Multicart Info File " + BaseNameOfPath(path) + " ?",
                       MessageIcon::Question, MessageButtons::YesNo});
    if (answer == MessageAnswer::Yes && !path.empty()) {
        std::error_code ignored;
        // The path may name just a folder, as EmptySelection leaves it, and remove would delete an
        // empty directory. Errors go into ignored, so a file that cannot be removed stays without
        // a message.
        if (!std::filesystem::is_directory(path, ignored))
            std::filesystem::remove(path, ignored);
    }
    EmptySelection(selection);
}
