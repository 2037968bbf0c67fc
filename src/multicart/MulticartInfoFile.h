#pragma once
#include <string>
#include <string_view>

class MessageBoxes;
class MulticartSelection;

/// How Save ended.
enum class InfoFileSaveOutcome { Saved, NoType, WriteFailed };

struct InfoFileSave {
    InfoFileSaveOutcome outcome;
    std::string cause; ///< the system's cause when the file could not be written
};

/// How Save treats a file that is there already.
enum class InfoFileWrite {
    KeepOtherKeys, ///< its keys are replaced in place, other keys and sections stay (the page's Save)
    Fresh,         ///< it is written anew with the selection's keys only
};

/// Why a ROM path cannot go into an info file: a line break would end its line there.
inline constexpr std::string_view kLineBreakInPathCause =
    "its name holds a line break, which an info file cannot keep";

/// Whether an info file can keep path as a row's file path.
bool RomPathFitsInfoFile(std::string_view path);

/// The caption of the questions of New and Delete: the application's title.
inline constexpr const char* kInfoFileQuestionCaption = "Morravine Tessaland";

/// The .mul info file of a multicart selection: section IMAGES with TYPE, BINPATH, TVTYPE and one
/// Menu%03d and File%03d pair per entry row. Keys of other sections, unknown keys and rows of a larger
/// type saved before stay in the file.

/// Save: makes the info-file path a full path with ".MUL" and writes every row of the current type
/// into it. Without a type it shows the message and writes nothing; a value the file could not give
/// back (a line break in it) writes nothing either and is named in the cause.
InfoFileSave SaveInfoFile(MulticartSelection& selection, MessageBoxes& messages,
                          InfoFileWrite write = InfoFileWrite::KeepOtherKeys);

/// Load: reads the file at the info-file path into the selection (type, image path, TV standard,
/// then the rows of the type after the table is rebuilt). A missing file gives the defaults.
void LoadInfoFile(MulticartSelection& selection);

/// New: after a Yes (asked only when the selection has content) empties every row and cuts both paths
/// back to their folders. Nothing is written. False when the user said No.
bool NewInfoFile(MulticartSelection& selection, MessageBoxes& messages);

/// Delete: asks, deletes the file on Yes (a failure is not reported), and in any case empties the
/// selection as New does.
void DeleteInfoFile(MulticartSelection& selection, MessageBoxes& messages);
