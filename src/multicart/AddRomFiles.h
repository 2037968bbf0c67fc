#pragma once
#include <span>
#include <string>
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

/// What a drop or a bulk load did with each file it was given: nothing is passed over without a word.
struct AddedRomFiles {
    int added = 0;
    std::vector<std::string> wrongSize;
    std::vector<std::string> wrongMode;
    std::vector<std::string> unreadable;    ///< empty, missing or unreadable files
    std::vector<std::string> lineBreaks;    ///< paths an info file could not keep
    std::vector<std::string> withoutRow;    ///< admitted files for which no free row was left
    std::vector<std::string> alreadyInGrid; ///< bulk load: files a row holds already, not added again
    /// The line for the status strip: "All files were added without errors." (or "Bulk load completed
    /// without errors.") when every file went in; otherwise the refusals counted as before, each with
    /// its files' names, then the files that found no row and those already in the grid. Empty when
    /// no type is selected (then its message has been shown).
    std::string text;
};

/// Dropped files: each admitted one (strict) takes the next free row from startRow on, in the order
/// given.
AddedRomFiles AddDroppedFiles(MulticartSelection& selection, std::span<const std::string> paths, int startRow,
                              RomDatabase& database, MessageBoxes& messages);

/// The bulk load of a folder: its files in natural name order (GAME-2 before GAME-10; sub-folders
/// are passed over), each admitted one in the first free row; a file some row holds already is not
/// added again. Shows "Adding Rom: PATH" on progress after each.
AddedRomFiles BulkLoadFolder(MulticartSelection& selection, const std::string& folder, RomDatabase& database,
                             MessageBoxes& messages, ProgressSink& progress);

/// Whether a comes before b in natural order: runs of digits by their number, other characters
/// without regard to letter case, so "game-2" comes before "GAME-10".
bool NaturalNameLess(const std::string& a, const std::string& b);
