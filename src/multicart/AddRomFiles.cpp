/*
 * Puts ROM files into the rows of a multicart selection, by one chosen file, by a drop or by a
 * whole folder. All three first require a selected type, since admission is judged against it,
 * then let AdmitRom decide. The single choice answers a refusal with a message at once; the other
 * two sort refused files by reason into an AddedRomFiles, go on with the next file, and turn the
 * lists into one line of text at the end. A folder's files are sorted by NaturalNameLess before
 * any gets a row.
 */
#include "multicart/AddRomFiles.h"

#include "multicart/AdmitRom.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "platform/ProcessPaths.h"
#include "platform/RegularFile.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

/// The file name of a path, for the status strip.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// "a.bin, b.bin and c.bin"; past five names the rest is counted.
std::string NameList(const std::vector<std::string>& paths) {
    constexpr std::size_t kNamed = 5;
    std::string list;
    const std::size_t named = std::min(paths.size(), kNamed);
    for (std::size_t i = 0; i < named; ++i) {
        // Three files read "a, b and c". With six, commas join the first five and the rest is
        // added as " and 1 more", so " and " appears once.
        if (i > 0)
            list += i + 1 == named && paths.size() <= kNamed ? " and " : ", ";
        list += NameOf(paths[i]);
    }
    if (paths.size() > kNamed)
        list += " and " + std::to_string(paths.size() - kNamed) + " more";
    return list;
}

std::string ResultText(const AddedRomFiles& result, const std::string& verb, const std::string& success) {
    std::vector<std::string> parts;
    const std::string start = "Could not " + verb + " ";
    const auto counted = [](const std::vector<std::string>& files, const char* what) {
        return std::to_string(files.size()) + " File(s) with a wrong " + what + " (" + NameList(files) + ")";
    };
    const std::string sizes = counted(result.wrongSize, "file size");
    const std::string modes = counted(result.wrongMode, "bankswitching mode");
    // Two files of a wrong size read "Could not add 2 File(s) with a wrong file size (a.bin and
    // b.bin)."; when both reasons occur they share one sentence.
    if (!result.wrongSize.empty() && !result.wrongMode.empty())
        parts.push_back(start + sizes + " and " + modes + ".");
    else if (!result.wrongSize.empty())
        parts.push_back(start + sizes + ".");
    else if (!result.wrongMode.empty())
        parts.push_back(start + modes + ".");
    if (!result.lineBreaks.empty()) {
        std::string part =
            start + std::to_string(result.lineBreaks.size()) + " File(s) whose name holds a line break:";
        for (const std::string& path : result.lineBreaks)
            part += " " + path;
        parts.push_back(part + ".");
    }
    if (!result.unreadable.empty())
        parts.push_back("Could not read " + std::to_string(result.unreadable.size()) +
                        " empty or unreadable File(s) (" + NameList(result.unreadable) + ").");
    if (!result.withoutRow.empty())
        parts.push_back("No free row for " + std::to_string(result.withoutRow.size()) +
                        (result.withoutRow.size() == 1 ? " file: " : " files: ") +
                        NameList(result.withoutRow) + ".");
    if (!result.alreadyInGrid.empty())
        parts.push_back("Already in the grid: " + NameList(result.alreadyInGrid) + ".");
    if (parts.empty())
        return success;
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += " " + parts[i];
    return text;
}

// True means the message was shown and the caller must stop. After false the type is there, which
// the callers rely on when they dereference selection.Type().
bool ShowNoTypeMessage(const MulticartSelection& selection, MessageBoxes& messages) {
    if (selection.Type())
        return false;
    messages.Show({std::string(kSelectTypeCaption), std::string(kSelectTypeText), MessageIcon::None,
                   MessageButtons::Ok});
    return true;
}

// Admits a file strictly; a file that is not admitted is noted under its reason.
bool AdmitAndNote(const MulticartSelection& selection, const std::string& path, AddedRomFiles& result,
                  RomDatabase& database, MessageBoxes& messages) {
    // Size 0 is caught first, because the strict size test would refuse it too and put the file
    // among the wrong sizes.
    if (FileSizeOf(path) == 0) {
        result.unreadable.push_back(path);
        return false;
    }
    if (!RomPathFitsInfoFile(path)) {
        result.lineBreaks.push_back(path);
        return false;
    }
    const RomAdmission admission = AdmitRom(path, true, *selection.Type(), database, messages);
    if (admission.verdict == AdmissionVerdict::WrongSize)
        result.wrongSize.push_back(path);
    if (admission.verdict == AdmissionVerdict::WrongMode)
        result.wrongMode.push_back(path);
    return admission.verdict == AdmissionVerdict::Admitted;
}

// Rows count from 1. The paths are compared letter for letter, which works for a folder loaded
// twice because BulkLoadFolder joins its paths the same way each time.
bool InGrid(const MulticartSelection& selection, const std::string& path) {
    for (int row = 1; row <= selection.LastEntryRow(); ++row)
        if (selection.Entry(row).filePath == path)
            return true;
    return false;
}

void ShowError(MessageBoxes& messages, std::string text) {
    messages.Show({"Error.", std::move(text), MessageIcon::None, MessageButtons::Ok});
}

} // namespace

bool PlaceChosenRom(MulticartSelection& selection, int row, const std::string& path, RomDatabase& database,
                    MessageBoxes& messages) {
    // The type message comes first; a row that takes no entry or an empty path ends the call
    // without a word.
    if (ShowNoTypeMessage(selection, messages) || !selection.IsEntryRow(row) || path.empty())
        return false;
    if (!RomPathFitsInfoFile(path)) {
        ShowError(messages,
                  "The file " + path + " cannot be added: " + std::string(kLineBreakInPathCause) + ".");
        return false;
    }
    const MulticartType& type = *selection.Type();
    const RomAdmission admission = AdmitRom(path, false, type, database, messages);
    if (admission.verdict == AdmissionVerdict::WrongSize) {
        ShowError(messages, std::string(type.wrongSizeMessage));
        return false;
    }
    if (admission.verdict == AdmissionVerdict::WrongMode) {
        // The type is not empty here, as AdmitRom lets a ROM without one pass.
        ShowError(messages,
                  "ROMs of type " + admission.databaseType + " can not be added to this multicart !");
        return false;
    }
    selection.AssignRom(row, path);
    return true;
}

AddedRomFiles AddDroppedFiles(MulticartSelection& selection, std::span<const std::string> paths, int startRow,
                              RomDatabase& database, MessageBoxes& messages) {
    AddedRomFiles result;
    if (ShowNoTypeMessage(selection, messages))
        return result;
    int row = startRow;
    for (const std::string& path : paths) {
        // A refused file leaves row as it is, so refusals make no gaps between the files that go
        // in.
        if (!AdmitAndNote(selection, path, result, database, messages))
            continue;
        const std::optional<int> freeRow = selection.FindFreeRow(row);
        if (!freeRow) {
            // The loop goes on, so the files after this one are still checked and named in the
            // text.
            result.withoutRow.push_back(path);
            continue;
        }
        selection.AssignRom(*freeRow, path);
        ++result.added;
        row = *freeRow + 1;
    }
    result.text = ResultText(result, "add", "All files were added without errors.");
    return result;
}

AddedRomFiles BulkLoadFolder(MulticartSelection& selection, const std::string& folder, RomDatabase& database,
                             MessageBoxes& messages, ProgressSink& progress) {
    AddedRomFiles result;
    if (ShowNoTypeMessage(selection, messages))
        return result;
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // is_directory answers false on an error, so an entry of unknown kind stays and meets the
        // checks below.
        std::error_code ignored;
        if (!it->is_directory(ignored))
            names.push_back(it->path().filename().string());
    }
    // A directory is listed in no set order; sorting decides which file gets the earlier row.
    std::sort(names.begin(), names.end(), NaturalNameLess);

    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += ProcessPaths::PathSeparator();
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        // Checked before admission, so a file already held is named only once and not looked up
        // again.
        if (InGrid(selection, path)) {
            result.alreadyInGrid.push_back(path);
            continue;
        }
        if (!AdmitAndNote(selection, path, result, database, messages))
            continue;
        // Each search starts at row 1, so gaps between filled rows are used up first.
        const std::optional<int> freeRow = selection.FindFreeRow(1);
        if (!freeRow) {
            result.withoutRow.push_back(path);
            continue;
        }
        selection.AssignRom(*freeRow, path);
        ++result.added;
        progress.SetText("Adding Rom: " + path);
        progress.RepaintNow();
    }
    result.text = ResultText(result, "load", "Bulk load completed without errors.");
    return result;
}

bool NaturalNameLess(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && digit(a[endA]))
                ++endA;
            while (endB < b.size() && digit(b[endB]))
                ++endB;
            // Compared as numbers of any length: leading zeros dropped, then the longer is larger.
            std::size_t startA = i, startB = j;
            // The last digit is kept, so "000" becomes "0" and not an empty run.
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            // "GAME-2" against "GAME-10": the runs have 1 and 2 digits, so 2 comes first without
            // any conversion that could overflow.
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB;
            const int order = a.compare(startA, endA - startA, b, startB, endB - startB);
            if (order != 0)
                return order < 0;
            // Equal numbers may differ in length, as "007" and "7", so each index goes to the end
            // of its own run.
            i = endA;
            j = endB;
            continue;
        }
        // Compared as unsigned, so bytes above 127 sort after the ASCII letters whether char is
        // signed or not.
        if (lower(a[i]) != lower(b[j]))
            return static_cast<unsigned char>(lower(a[i])) < static_cast<unsigned char>(lower(b[j]));
        ++i;
        ++j;
    }
    // At least one name is used up here; the shorter rest comes first, so "game" precedes "game2".
    // "a01" and "a1" both have nothing left and fall to the last line, where "a01" is smaller.
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b; // names equal but for letter case or zeros: a fixed order all the same
}
