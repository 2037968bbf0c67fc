#include "multicart/AddRomFiles.h"

#include "multicart/AdmitRom.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "platform/FileSize.h"
#include "platform/ProcessPaths.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

/// The counts of refused files and the words of the result text.
struct RefusalCounts {
    long wrongSize = 0;
    long wrongMode = 0;
    std::vector<std::string> lineBreaks; ///< paths an info file could not keep

    void Count(AdmissionVerdict verdict) {
        wrongSize += verdict == AdmissionVerdict::WrongSize;
        wrongMode += verdict == AdmissionVerdict::WrongMode;
    }

    std::string Text(const std::string& verb, const std::string& success) const {
        const std::string start = "Could not " + verb + " ";
        const std::string sizes = std::to_string(wrongSize) + " File(s) with a wrong file size";
        const std::string modes = std::to_string(wrongMode) + " File(s) with a wrong bankswitching mode";
        std::string text;
        if (wrongSize && wrongMode)
            text = start + sizes + " and " + modes + ".";
        else if (wrongSize)
            text = start + sizes + ".";
        else if (wrongMode)
            text = start + modes + ".";
        if (!lineBreaks.empty()) {
            text += (text.empty() ? "" : " ") + start + std::to_string(lineBreaks.size()) +
                    " File(s) whose name holds a line break:";
            for (const std::string& path : lineBreaks)
                text += " " + path;
            text += ".";
        }
        return text.empty() ? success : text;
    }
};

bool ShowNoTypeMessage(const MulticartSelection& selection, MessageBoxes& messages) {
    if (selection.Type())
        return false;
    messages.Show({std::string(kSelectTypeCaption), std::string(kSelectTypeText), MessageIcon::None,
                   MessageButtons::Ok});
    return true;
}

// Empty and unreadable files are passed over without being counted; refusals are counted.
bool AdmitAndCount(const MulticartSelection& selection, const std::string& path, RefusalCounts& refusals,
                   RomDatabase& database, MessageBoxes& messages) {
    if (FileSizeOf(path) == 0)
        return false;
    if (!RomPathFitsInfoFile(path)) {
        refusals.lineBreaks.push_back(path);
        return false;
    }
    const RomAdmission admission = AdmitRom(path, true, *selection.Type(), database, messages);
    refusals.Count(admission.verdict);
    return admission.verdict == AdmissionVerdict::Admitted;
}

void ShowError(MessageBoxes& messages, std::string text) {
    messages.Show({"Error.", std::move(text), MessageIcon::None, MessageButtons::Ok});
}

} // namespace

bool PlaceChosenRom(MulticartSelection& selection, int row, const std::string& path, RomDatabase& database,
                    MessageBoxes& messages) {
    if (ShowNoTypeMessage(selection, messages) || !selection.IsEntryRow(row) || path.empty())
        return false;
    if (!RomPathFitsInfoFile(path)) {
        ShowError(messages, "The file " + path + " cannot be added: " + std::string(kLineBreakInPathCause) + ".");
        return false;
    }
    const MulticartType& type = *selection.Type();
    const RomAdmission admission = AdmitRom(path, false, type, database, messages);
    if (admission.verdict == AdmissionVerdict::WrongSize) {
        ShowError(messages, std::string(type.wrongSizeMessage));
        return false;
    }
    if (admission.verdict == AdmissionVerdict::WrongMode) {
        ShowError(messages,
                  "ROMs of type " + admission.databaseType + " can not be added to this multicart !");
        return false;
    }
    selection.AssignRom(row, path);
    return true;
}

std::string AddDroppedFiles(MulticartSelection& selection, std::span<const std::string> paths, int startRow,
                            RomDatabase& database, MessageBoxes& messages) {
    if (ShowNoTypeMessage(selection, messages))
        return {};
    RefusalCounts refusals;
    int row = startRow;
    for (const std::string& path : paths) {
        const std::optional<int> freeRow = selection.FindFreeRow(row);
        if (!freeRow)
            break;
        if (!AdmitAndCount(selection, path, refusals, database, messages))
            continue;
        selection.AssignRom(*freeRow, path);
        row = *freeRow + 1;
    }
    return refusals.Text("add", "All files were added without errors.");
}

std::string BulkLoadFolder(MulticartSelection& selection, const std::string& folder, RomDatabase& database,
                           MessageBoxes& messages, ProgressSink& progress) {
    if (ShowNoTypeMessage(selection, messages))
        return {};
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());

    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += ProcessPaths::PathSeparator();
    RefusalCounts refusals;
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        if (!AdmitAndCount(selection, path, refusals, database, messages))
            continue;
        const std::optional<int> freeRow = selection.FindFreeRow(1);
        if (!freeRow)
            break;
        selection.AssignRom(*freeRow, path);
        progress.SetText("Adding Rom: " + path);
        progress.RepaintNow();
    }
    return refusals.Text("load", "Bulk load completed without errors.");
}

std::string ListedFilesAdded::Summary() const {
    std::string text = std::to_string(added) + " ROM(s) added to the multicart.";
    if (!refused.empty())
        text += " " + std::to_string(refused.size()) + " not added.";
    return text;
}

std::string ListedFilesAdded::RefusalList() const {
    std::string text;
    for (const auto& [path, reason] : refused) {
        const std::size_t slash = path.find_last_of("/\\");
        text += (slash == std::string::npos ? path : path.substr(slash + 1)) + ": " + reason + "\n";
    }
    return text;
}

ListedFilesAdded AddListedFiles(MulticartSelection& selection, std::span<const std::string> paths,
                                RomDatabase& database, MessageBoxes& messages) {
    ListedFilesAdded result;
    if (ShowNoTypeMessage(selection, messages)) {
        result.noType = true;
        return result;
    }
    const MulticartType& type = *selection.Type();
    int row = 1;
    for (const std::string& path : paths) {
        const std::optional<int> freeRow = selection.FindFreeRow(row);
        if (!freeRow) {
            result.refused.emplace_back(path, "no free row left");
            continue;
        }
        if (FileSizeOf(path) == 0) {
            result.refused.emplace_back(path, "empty or unreadable");
            continue;
        }
        const RomAdmission admission = AdmitRom(path, true, type, database, messages);
        if (admission.verdict == AdmissionVerdict::WrongSize) {
            result.refused.emplace_back(path, "wrong file size for this multicart");
            continue;
        }
        if (admission.verdict == AdmissionVerdict::WrongMode) {
            result.refused.emplace_back(path, "type " + admission.databaseType + " does not go on this multicart");
            continue;
        }
        selection.AssignRom(*freeRow, path);
        row = *freeRow + 1;
        ++result.added;
    }
    return result;
}
