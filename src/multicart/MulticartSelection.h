#pragma once
#include "multicart/MulticartType.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MessageBoxes;
class MulticartSelectionView;
class Stopwatch;

/// The TV standard the menu program starts in.
enum class TvStandard { Pal, Ntsc };

/// One entry row of the multicart table.
struct MulticartEntry {
    int positionLabel = 0; ///< the number the row shows in column 1; moves with its row when sorting
    std::string menuName;
    std::string filePath; ///< empty: the row is free
};

/// The six columns of the entry table.
enum class MulticartColumn { Picture = 0, Position = 1, MenuName = 2, FilePath = 3, Choose = 4, Clear = 5 };

/// How a column of the entry table looks.
struct MulticartColumnLayout {
    std::string_view header; ///< text of the header cell
    int width;               ///< pixels
    bool fixed;              ///< a fixed column (not selectable, not editable)
    bool editable;
};

/// Cells the user has selected, as a rectangle of rows and columns (inclusive).
struct CellRange {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};

/// What the page shows about whether it can build: status text and the enabling of its buttons.
struct MulticartReadiness {
    std::string statusText;
    bool createEnabled = false;
    bool saveAndDeleteEnabled = false; ///< Save (1068) and Delete (1075)
};

/// How a change of the type list ended.
enum class TypeChangeOutcome {
    Unchanged, ///< the list shows the type the table was built for
    Rebuilt,   ///< the table was built for the new type; every entry is empty
    Refused    ///< the user kept the entries; the list is back at the remembered type
};

/// The message of every operation that needs a type when the type list has none.
inline constexpr std::string_view kSelectTypeText = "Please select a multicart type !";
inline constexpr std::string_view kSelectTypeCaption = "Error.";

/// The multicart the user is building: the type, the entry table, the image path, the TV standard
/// and the info-file path. It is the one store of the entries: the page's grid shows it through a
/// table model, saving and building read it, nothing keeps a second list.
///
/// Rows are table rows: row 0 is the header, rows 1 to LastEntryRow() are entries. Every change is
/// told to the listener (if one is set): TableRebuilt after a rebuild, RowsChanged after cell
/// changes, moves, clears and sorts, FieldsChanged after the type, paths or TV standard change.
/// A page therefore calls an operation and repaints from the notifications; it asks Readiness()
/// whenever it would call UpdateReadiness (after changes and on a click on the tab strip).
///
/// The page's other operations work on the selection from their own headers: PlaceChosenRom,
/// AddDroppedFiles and BulkLoadFolder (AddRomFiles.h; RomSizeFilterFor for the chooser), Save, Load,
/// New and Delete (MulticartInfoFile.h), Create (BuildMulticartImage.h) and NormaliseFilePath for
/// the image path box (".BIN") and the info-file path (".MUL"). The page keeps the 0.7-second guard
/// of the row buttons by reading the stopwatch handed to SetClickStopwatch, restarting it after its
/// ROM file chooser closes.
class MulticartSelection {
public:
    static constexpr int kColumnCount = 6;
    static constexpr int kRowHeight = 17;

    MulticartSelection();

    /// The listener told about changes; nullptr for none. Not owned.
    void SetListener(MulticartSelectionView* listener) { m_listener = listener; }
    /// The stopwatch that the page's click guard reads; a rebuild of the table restarts it. Not owned.
    void SetClickStopwatch(Stopwatch* stopwatch) { m_clickStopwatch = stopwatch; }

    // The type.
    /// The type list's index, kNoMulticartType when nothing is selected.
    int TypeIndex() const { return m_typeIndex; }
    /// The type of the list's index; nullptr when nothing is selected.
    const MulticartType* Type() const { return MulticartTypeAt(m_typeIndex); }
    /// The type the entry table was last built for (initially 0).
    int RememberedType() const { return m_rememberedType; }
    /// The user chose index in the type list. Entries with content are only given up after a Yes to
    /// the warning asked through messages.
    TypeChangeOutcome ChangeMulticartType(int index, MessageBoxes& messages);
    /// Selects a type without asking and makes it the remembered type, as loading an info file does;
    /// the table is not rebuilt. An index outside the list changes nothing (false).
    bool SelectType(int index);
    /// Builds the table for the type list's index; every entry is empty and the last sort forgotten.
    void RebuildEntryTable();

    // The table.
    static std::span<const MulticartColumnLayout> Columns();
    /// Rows including the header row: 128, 64, 32 or 16; 1 when no type is selected.
    int RowCount() const { return int(m_entries.size()) + 1; }
    /// The last entry row (127, 63, 31 or 15); 0 when no type is selected.
    int LastEntryRow() const { return int(m_entries.size()); }
    bool IsEntryRow(int row) const { return row >= 1 && row <= LastEntryRow(); }
    /// The entry of row (1 to LastEntryRow()).
    const MulticartEntry& Entry(int row) const { return m_entries.at(std::size_t(row - 1)); }
    /// The text a cell shows: header texts in row 0, the position label, menu name, file path, "..."
    /// on the choose buttons; empty elsewhere and outside the table.
    std::string CellText(int row, int column) const;
    /// Whether the user may type into a cell (menu name and file path of entry rows).
    bool IsEditableCell(int row, int column) const;
    /// Stores text typed into a cell as typed; for other cells nothing happens (false).
    bool SetCellText(int row, int column, std::string_view text);
    /// The end of an edit of a menu name cell: the typed text becomes a name the menu can show.
    void FinishMenuNameEdit(int row);
    /// Sets both texts of an entry row.
    void SetEntry(int row, std::string_view menuName, std::string_view filePath);
    /// Puts a ROM file into a row: its path and the menu name derived from it replace what was there.
    void AssignRom(int row, std::string_view path);
    /// The clear button of a row: menu name and file path become empty.
    void ClearEntry(int row);
    /// Empties every entry row without rebuilding the table (New, Delete).
    void ClearAllEntries();
    /// The first row at or after from whose file path is empty (row 0, the header, is never free).
    std::optional<int> FindFreeRow(int from) const;
    /// Moves the entry of a one-row selection up (from row 2 on) by swapping names and paths with the
    /// row above; the labels stay. The row now holding the moved entry, or nothing when it did not act.
    std::optional<int> MoveEntryUp(const CellRange& selection);
    /// The same downwards; not from the last entry row.
    std::optional<int> MoveEntryDown(const CellRange& selection);
    /// The click on a header cell: reorders whole entry rows by that column, ascending unless the
    /// column was sorted last, then the other way. Empty texts come last in both directions.
    void SortEntries(int column);
    /// Whether any entry row has a menu name or a file path.
    bool HasContent() const;
    /// The number of rows with a file path.
    int UsedRowCount() const;

    // The fields.
    const std::string& ImagePath() const { return m_imagePath; }
    void SetImagePath(std::string_view path);
    TvStandard Tv() const { return m_tv; }
    void SetTv(TvStandard tv);
    const std::string& InfoFilePath() const { return m_infoFilePath; }
    void SetInfoFilePath(std::string_view path);

    /// The status text and the enabling of Create, Save and Delete for the selection as it stands.
    MulticartReadiness Readiness() const;

private:
    MulticartEntry& MutableEntry(int row) { return m_entries.at(std::size_t(row - 1)); }
    std::optional<int> SwapWithNeighbour(const CellRange& selection, int step);
    void NotifyRows(int firstRow, int lastRow);
    void NotifyFields();

    int m_typeIndex = 0;
    int m_rememberedType = 0;
    std::vector<MulticartEntry> m_entries;
    std::string m_imagePath;
    TvStandard m_tv = TvStandard::Pal;
    std::string m_infoFilePath;
    std::optional<int> m_lastSortedColumn;
    bool m_lastSortAscending = false;
    MulticartSelectionView* m_listener = nullptr;
    Stopwatch* m_clickStopwatch = nullptr;
};
