#pragma once
#include <span>
#include <string>
#include <utility>
#include <vector>

class MessageBoxes;
class MulticartSelection;
class ProgressSink;
class RomDatabase;

/// What the multicart page does with ROM files once the user has named them: one file chosen for a
/// row, files dropped on the window, a whole folder. The choosers and the drop itself are the page's.

/// A file chosen with a row's "..." button: admitted (not strict) it replaces the row; otherwise the
/// size or mode message is shown and the row stays. Without a type only that message is shown.
/// True when the row took the file.
bool PlaceChosenRom(MulticartSelection& selection, int row, const std::string& path, RomDatabase& database,
                    MessageBoxes& messages);

/// Dropped files: each admitted one (strict) takes the next free row from startRow on; empty and
/// unreadable files and files for which no row is left are passed over without a word. The result
/// text for the status bar ("All files were added without errors." or the counts of refusals); empty
/// when no type is selected (then the message has been shown).
std::string AddDroppedFiles(MulticartSelection& selection, std::span<const std::string> paths, int startRow,
                            RomDatabase& database, MessageBoxes& messages);

/// The bulk load of a folder: every entry of it (sub-folders count as empty) in the order the file
/// system lists them; admitted ones fill the free rows from row 1 until none is left. Shows
/// "Adding Rom: PATH" on progress after each; gives the result text as AddDroppedFiles does (empty
/// when no type is selected).
std::string BulkLoadFolder(MulticartSelection& selection, const std::string& folder, RomDatabase& database,
                           MessageBoxes& messages, ProgressSink& progress);

/// What adding files from the Library did: how many rows took a file, and each file refused with why.
struct ListedFilesAdded {
    int added = 0;
    std::vector<std::pair<std::string, std::string>> refused; ///< path, reason
    bool noType = false; ///< no multicart type is selected (the message has been shown)

    /// The status strip's text: "3 ROM(s) added to the multicart." and the refusals' count.
    std::string Summary() const;
    /// One line per refused file: "file name: reason".
    std::string RefusalList() const;
};

/// Files chosen in the Library, in their order: each one the type admits (strict, as dropped files)
/// takes the next free row from row 1 on; every file that is not taken is named with its reason.
ListedFilesAdded AddListedFiles(MulticartSelection& selection, std::span<const std::string> paths,
                                RomDatabase& database, MessageBoxes& messages);
