/*
 * Builds a multicart image from a selection, writes it and makes it known to the ROM database. The
 * target path and the menu template are settled first, then the ROMs are read and the image is
 * assembled in memory. Next come the checks on the target and the questions to the user, and only
 * after them is the image file replaced. The helpers report their own refusals through
 * MessageBoxes and answer with a bool, so BuildMulticartImage only has to stop. Once the image is
 * written, later failures are reported but the result still counts it as written.
 */
#include "multicart/BuildMulticartImage.h"

#include "catalogue/IdentifyRom.h"
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "multicart/MenuTemplateFile.h"
#include "multicart/MulticartImage.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "platform/AtomicFileReplace.h"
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

// The entries in table order; files larger than a slot are left out with a message, files that
// cannot be read are collected in missing; the later entries move up.
std::vector<MulticartImageEntry> ReadEntries(const MulticartSelection& selection, MessageBoxes& messages,
                                             std::vector<std::string>& missing) {
    const MulticartType& type = *selection.Type();
    std::vector<MulticartImageEntry> entries;
    // One byte more than a slot: with a slot of 4096 bytes, a larger file gives a length of 4097
    // and is known to be too large without being read whole.
    std::vector<std::uint8_t> buffer(type.slotSize + 1);
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const MulticartEntry& entry = selection.Entry(row);
        if (entry.filePath.empty())
            continue;
        const std::size_t length = ReadFileInto(entry.filePath, buffer);
        // An empty file counts as missing too. The user hears of these later, in one message or
        // question for all of them.
        if (length == 0) {
            missing.push_back(entry.filePath);
            continue;
        }
        if (length > type.slotSize) {
            Tell(messages, "Error.",
                 "The Image " + entry.filePath + " is larger than a slot of this multicart type (" +
                     std::to_string(type.slotSize) + " Bytes). It was left out.");
            continue;
        }
        // The buffer serves the next row again, so the entry gets its own copy of just the bytes
        // read.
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

// One line per missing ROM; a window shows no more than it can hold.
std::string MissingRomLines(const std::vector<std::string>& missing, std::size_t shown) {
    std::string text;
    // With 17 missing and 15 shown, 15 lines are followed by "... and 2 more".
    for (std::size_t i = 0; i < missing.size() && i < shown; ++i)
        text += "Could not find Image " + missing[i] + "\n";
    if (missing.size() > shown)
        text += "... and " + std::to_string(missing.size() - shown) + " more\n";
    return text;
}

// Whether the build goes on without the ROMs that cannot be read.
bool BuildWithoutMissingRoms(const std::vector<std::string>& missing, MissingRomRule rule,
                             MessageBoxes& messages) {
    if (missing.empty())
        return true;
    const std::string count = std::to_string(missing.size());
    if (rule == MissingRomRule::Refuse) {
        Tell(messages, "File not found.",
             MissingRomLines(missing, missing.size()) + count +
                 " ROMs could not be found; no multicart image was written.");
        return false;
    }
    constexpr std::size_t kNamedInTheQuestion = 15;
    return messages.Show({"File not found.",
                          MissingRomLines(missing, kNamedInTheQuestion) + count +
                              " ROMs could not be found. Build the image without them?",
                          MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
}

// Only a regular file, or a new one, is the image: a device, a folder or a FIFO is not ours, and a
// link would write the image wherever it points.
bool IsImageFile(const std::string& imagePath, const PathEntry& entry, MessageBoxes& messages) {
    if (entry.kind == PathEntryKind::Missing || entry.kind == PathEntryKind::RegularFile)
        return true;
    std::string text = imagePath + " is not a regular file; no multicart image was written.";
    if (entry.kind == PathEntryKind::Link)
        text += "\nIt is a symbolic link to " + LinkTarget(imagePath) + "; name that file to write there.";
    Tell(messages, "Error.", text);
    return false;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    // Device and inode tell one file from another, so two spellings of a path or two hard links
    // still match.
    return a.device == b.device && a.inode == b.inode;
}

// The build's own input is never its output, whatever the rules allow: a BINPATH that names one of
// the selection's ROMs, the info file or the ROM database would destroy what the image was just made
// from, or the database it is registered in.
bool IsInputOfTheBuild(const std::string& imagePath, const PathEntry& entry,
                       const MulticartSelection& selection, const RomDatabase& database,
                       MessageBoxes& messages) {
    // A path with no file yet cannot be an input, and IsImageFile has turned away the other kinds
    // before.
    if (entry.kind != PathEntryKind::RegularFile)
        return false;
    // True means the path is an input, so that the caller stops.
    const auto refuse = [&](const char* what) {
        Tell(messages, "Error.", imagePath + " is " + what + "; no multicart image was written.");
        return true;
    };
    const auto names = [&](const std::string& path) {
        const PathEntry other = InspectPathEntry(path);
        return other.kind == PathEntryKind::RegularFile && SameFile(other.identity, entry.identity);
    };
    if (!selection.InfoFilePath().empty() && names(selection.InfoFilePath()))
        return refuse("the info file itself");
    if (!database.FilePath().empty() && names(database.FilePath()))
        return refuse("the ROM database");
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const std::string& rom = selection.Entry(row).filePath;
        if (!rom.empty() && names(rom))
            return refuse("a ROM of this selection");
    }
    return false;
}

// Whether a file at the image path may be replaced: one that Create did not write only when the
// rules allow it.
bool MayReplaceImage(const std::string& imagePath, const PathEntry& entry, const MulticartBuildRules& rules,
                     MessageBoxes& messages) {
    if (entry.kind == PathEntryKind::Missing)
        return true;
    // Replace and Refuse settle it here; lastWritten matters only under Ask, so Refuse keeps a
    // file even if its identity matches lastWritten.
    switch (rules.existingImage) {
    case ExistingImageRule::Replace:
        return true;
    case ExistingImageRule::Refuse:
        Tell(messages, "Error.",
             "The file " + imagePath + " exists already; no multicart image was written.");
        return false;
    case ExistingImageRule::Ask:
        break;
    }
    // An existing file with the identity kept in lastWritten is replaced without a question.
    // BuildMulticartImage returns such an identity with its result.
    if (rules.lastWritten && *rules.lastWritten == entry.identity)
        return true;
    return messages.Show({kInfoFileQuestionCaption, "Replace the existing file " + imagePath + "?",
                          MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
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
        // Stored under the image's own fingerprint, so a later lookup of this file finds the
        // type's registered name and mode.
        database.Store(fingerprint, columns);
        Tell(messages, ":-)", "The multicart image was created and registered in database !");
    } catch (const DatabaseError& error) {
        ReportDatabaseError(messages, error);
    }
}

} // namespace

std::string MulticartImageTarget(const MulticartSelection& selection) {
    const std::string& imagePath = selection.ImagePath();
    const std::filesystem::path image(imagePath);
    // An absolute path stands as it is, and an empty one stays empty rather than turning into the
    // info file's folder.
    if (imagePath.empty() || image.is_absolute())
        return imagePath;
    std::error_code error;
    // With no info file named, its folder is the working directory.
    const std::string& infoPath = selection.InfoFilePath();
    // Only the folder of this path is used, so INFO.MUL serves as a name to make absolute and no
    // such file need exist.
    const std::filesystem::path infoFile =
        std::filesystem::absolute(std::filesystem::path(infoPath.empty() ? "INFO.MUL" : infoPath), error);
    if (error)
        return imagePath;
    // An info file /games/sets/INFO.MUL and an image path ../all.bin give /games/all.bin.
    return (infoFile.parent_path() / image).lexically_normal().string();
}

MulticartBuildResult BuildMulticartImage(const MulticartSelection& selection,
                                         const std::string& startDirectory,
                                         IdentificationContext& identification,
                                         const MulticartBuildRules& rules) {
    MessageBoxes& messages = identification.messages;
    const MulticartType* type = selection.Type();
    if (!type) {
        Tell(messages, std::string(kSelectTypeCaption), std::string(kSelectTypeText));
        return {};
    }
    if (selection.ImagePath().empty())
        return {};
    const std::string imagePath = MulticartImageTarget(selection);

    // Settled before any ROM is read, so a refused template ends the build before that work is
    // done.
    const MenuTemplateChoice menuTemplate = ChooseMenuTemplate(*type, startDirectory);
    if (!menuTemplate.refusal.empty()) {
        Tell(messages, "Error.", menuTemplate.refusal);
        return {};
    }
    if (menuTemplate.fromFile) {
        // Failing to write the header does not stop the build; the image is made from the template
        // bytes in memory.
        try {
            ExportTemplateHeader(menuTemplate.bytes, startDirectory);
        } catch (const FileError& error) {
            Tell(messages, "Error.",
                 "The file " + error.FileName() + " could not be written: " + error.Cause());
        }
    }

    std::vector<std::string> missing;
    // Copies the ROMs into memory, so replacing the target later cannot disturb what is still to
    // be read. What lands in missing is acted on only after the target has been checked.
    const std::vector<MulticartImageEntry> entries = ReadEntries(selection, messages, missing);
    const std::vector<std::uint8_t> image =
        AssembleMulticartImage(*type, menuTemplate.bytes, entries, selection.Tv());

    if (!FolderExists(imagePath)) {
        Tell(messages, "Invalid Path",
             "The Path for the Multicart Image is not valid. Binary could not be written.");
        return {};
    }
    // Looked at once, so that the checks below all judge the same state of the path.
    const PathEntry existing = InspectPathEntry(imagePath);
    // Each test runs only if the one before it passed, so a target of the wrong kind, or one that
    // is an input, ends the build before the question about missing ROMs.
    if (!IsImageFile(imagePath, existing, messages) ||
        IsInputOfTheBuild(imagePath, existing, selection, identification.database, messages) ||
        !BuildWithoutMissingRoms(missing, rules.missingRoms, messages))
        return {};
    if (!MayReplaceImage(imagePath, existing, rules, messages)) {
        MulticartBuildResult kept;
        // Set only when the rule refused; a No to the question leaves it false.
        kept.keptExisting = rules.existingImage == ExistingImageRule::Refuse;
        return kept;
    }
    // Written beside the image and renamed over it: a failed write leaves no half image behind.
    std::string cause;
    if (!ReplaceFileAtomically(imagePath, image, cause)) {
        Tell(messages, "Error.", "The multicart image " + imagePath + " could not be written: " + cause);
        return {};
    }

    // The identity is read after the replacement, since the renamed file is a new one with an
    // identity of its own. From here on the result says the image was written, whatever fails
    // below.
    MulticartBuildResult result{true, {}, image.size(), imagePath, InspectPathEntry(imagePath).identity};
    try {
        result.fingerprint = FingerprintFile(imagePath);
    } catch (const FileError& error) {
        Tell(messages, "Error.", "The file " + error.FileName() + " could not be read: " + error.Cause());
        // Without a fingerprint there is no key to store the image under, so registration and
        // identification are left out.
        return result;
    }
    // Registered before IdentifyRom runs, so that the row is there when the image is identified.
    Register(*type, result.fingerprint, identification.database, messages);
    try {
        IdentifyRom(imagePath, identification);
    } catch (const FileError& error) {
        Tell(messages, "Error.", "The file " + error.FileName() + " could not be read: " + error.Cause());
    }
    return result;
}
