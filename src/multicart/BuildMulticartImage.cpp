#include "multicart/BuildMulticartImage.h"

#include "database/DatabaseError.h"
#include "catalogue/IdentifyRom.h"
#include "database/ReportDatabaseError.h"
#include "database/RomDatabase.h"
#include "multicart/MenuTemplateFile.h"
#include "multicart/MulticartImage.h"
#include "multicart/MulticartSelection.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"
#include "platform/PathParts.h"
#include "ports/MessageBoxes.h"

#include <array>
#include <filesystem>
#include <vector>

namespace {

void Tell(MessageBoxes& messages, std::string caption, std::string text) {
    messages.Show({std::move(caption), std::move(text), MessageIcon::None, MessageButtons::Ok});
}

// The entries in table order; files that cannot be read, or are larger than a slot, are left out
// with a message and the later entries move up.
std::vector<MulticartImageEntry> ReadEntries(const MulticartSelection& selection, MessageBoxes& messages) {
    const MulticartType& type = *selection.Type();
    std::vector<MulticartImageEntry> entries;
    std::vector<std::uint8_t> buffer(type.slotSize + 1);
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const MulticartEntry& entry = selection.Entry(row);
        if (entry.filePath.empty())
            continue;
        const std::size_t length = ReadFileInto(entry.filePath, buffer);
        if (length == 0) {
            Tell(messages, "File not found.", "Could not find Image " + entry.filePath);
            continue;
        }
        if (length > type.slotSize) {
            Tell(messages, "Error.",
                 "The Image " + entry.filePath + " is larger than a slot of this multicart type (" +
                     std::to_string(type.slotSize) + " Bytes). It was left out.");
            continue;
        }
        entries.push_back({entry.menuName, std::vector<std::uint8_t>(
                                               buffer.begin(), buffer.begin() + std::ptrdiff_t(length))});
    }
    return entries;
}

bool FolderExists(const std::string& imagePath) {
    const std::string folder = FolderOfPath(imagePath);
    std::error_code ignored;
    return !folder.empty() && std::filesystem::exists(folder, ignored);
}

void Register(const MulticartType& type, const RomFingerprint& fingerprint, RomDatabase& database,
              MessageBoxes& messages) {
    if (database.DatabaseReadOnly()) {
        Tell(messages, ":-|",
             "Database is in Read Only Mode. The multicart image was created but could not be registered. "
             "Choose the correct bankswitching mode on the ROM Tab by hand !");
        return;
    }
    const std::array<ColumnValue, 2> columns{ColumnValue{RomColumn::Name, std::string(type.registeredName)},
                                             ColumnValue{RomColumn::Type, std::string(type.registeredType)}};
    try {
        database.Store(fingerprint, columns);
        Tell(messages, ":-)", "The multicart image was created and registered in database !");
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
    }
}

} // namespace

MulticartBuildResult BuildMulticartImage(const MulticartSelection& selection,
                                         const std::string& startDirectory,
                                         IdentificationContext& identification) {
    MessageBoxes& messages = identification.messages;
    const MulticartType* type = selection.Type();
    if (!type) {
        Tell(messages, std::string(kSelectTypeCaption), std::string(kSelectTypeText));
        return {};
    }
    const std::string& imagePath = selection.ImagePath();
    if (imagePath.empty())
        return {};

    const MenuTemplateChoice menuTemplate = ChooseMenuTemplate(*type, startDirectory);
    if (!menuTemplate.refusal.empty()) {
        Tell(messages, "Error.", menuTemplate.refusal);
        return {};
    }
    if (menuTemplate.fromFile) {
        if (const auto cause = ExportTemplateHeader(menuTemplate.bytes, startDirectory))
            Tell(messages, "Error.",
                 "The file " + TemplateHeaderPath(startDirectory) + " could not be written: " + *cause);
    }

    const std::vector<MulticartImageEntry> entries = ReadEntries(selection, messages);
    const std::vector<std::uint8_t> image =
        AssembleMulticartImage(*type, menuTemplate.bytes, entries, selection.Tv());

    if (!FolderExists(imagePath)) {
        Tell(messages, "Invalid Path",
             "The Path for the Multicart Image is not valid. Binary could not be written.");
        return {};
    }
    // Written beside the image and renamed over it: a failed write leaves no half image behind.
    std::string cause;
    if (!ReplaceFileContents(imagePath, image, cause)) {
        Tell(messages, "Error.", "The multicart image " + imagePath + " could not be written: " + cause);
        return {};
    }

    MulticartBuildResult result{true, {}, image.size()};
    try {
        result.fingerprint = FingerprintFile(imagePath);
    } catch (const FileError& error) {
        Tell(messages, "Error.", "The file " + error.FileName() + " could not be read: " + error.Cause());
        return result;
    }
    Register(*type, result.fingerprint, identification.database, messages);
    try {
        IdentifyRom(imagePath, identification);
    } catch (const FileError& error) {
        Tell(messages, "Error.", "The file " + error.FileName() + " could not be read: " + error.Cause());
    }
    return result;
}
