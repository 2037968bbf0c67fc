/*
 * Holds the rows of one multicart in a vector and the fields beside it, and tells a single
 * listener after each change. Table row n sits at vector index n - 1, because row 0 is the header.
 * Writers store first and then go through NotifyRows or NotifyFields, so a listener that reads
 * back finds the new state. The row count follows the type only when RebuildEntryTable runs:
 * ChangeMulticartType calls it, SelectType leaves that to its caller.
 */
#include "multicart/MulticartSelection.h"

#include "multicart/MenuName.h"
#include "multicart/MulticartSelectionView.h"
#include "platform/Stopwatch.h"
#include "ports/MessageBoxes.h"

#include <algorithm>
#include <array>

namespace {

// The order must match MulticartColumn, since column numbers are cast to that enum and also used
// as an index here. IsEditableCell reads the last flag.
constexpr std::array<MulticartColumnLayout, MulticartSelection::kColumnCount> kColumns{{
    {"", 28, true, false},
    {"Pos.", 40, true, false},
    {"Menu Name", 100, false, true},
    {"Filename", 450, false, true},
    {"", 30, false, false},
    {"", 30, false, false},
}};

constexpr std::string_view kChooseButtonText = "...";

constexpr std::string_view kTypeChangeQuestion =
    "Changing the multicart type will delete all file selections ! Do you really want to change the "
    "multicart type ?";

// The text a sort compares; the choose buttons all read "..." and so keep their order.
std::string_view SortText(const MulticartEntry& entry, int column) {
    switch (MulticartColumn(column)) {
    case MulticartColumn::MenuName:
        return entry.menuName;
    case MulticartColumn::FilePath:
        return entry.filePath;
    case MulticartColumn::Choose:
        return kChooseButtonText;
    default:
        return {};
    }
}

} // namespace

// Type index 0 is the starting value, so the table begins with 127 free rows. Listener and
// stopwatch are still null here and are passed over.
MulticartSelection::MulticartSelection() {
    RebuildEntryTable();
}

std::span<const MulticartColumnLayout> MulticartSelection::Columns() {
    return kColumns;
}

TypeChangeOutcome MulticartSelection::ChangeMulticartType(int index, MessageBoxes& messages) {
    // The comparison is with the type the table was built for, so choosing it again asks nothing
    // and keeps the entries.
    if (index == m_rememberedType) {
        m_typeIndex = index;
        NotifyFields();
        return TypeChangeOutcome::Unchanged;
    }
    if (HasContent()) {
        // Nothing has been changed before the answer, so a refusal leaves rows, labels and sort
        // state as they were.
        const MessageAnswer answer = messages.Show(
            {"Warning", std::string(kTypeChangeQuestion), MessageIcon::Warning, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) {
            // The view may already show the new choice; the notification lets it go back to the
            // remembered one.
            m_typeIndex = m_rememberedType;
            NotifyFields();
            return TypeChangeOutcome::Refused;
        }
    }
    // The index must be stored before the rebuild, which sizes the table through Type(). An index
    // outside the list gives a table with no entry rows.
    m_typeIndex = index;
    m_rememberedType = index;
    RebuildEntryTable();
    NotifyFields();
    return TypeChangeOutcome::Rebuilt;
}

// Until RebuildEntryTable runs, the old row count stays: going from 4K to F8, LastEntryRow() is
// still 127, not 63. ChangeMulticartType with the same index does not help, because it then finds
// the type unchanged.
bool MulticartSelection::SelectType(int index) {
    if (!MulticartTypeAt(index))
        return false;
    m_typeIndex = index;
    m_rememberedType = index;
    NotifyFields();
    return true;
}

void MulticartSelection::RebuildEntryTable() {
    if (m_clickStopwatch)
        m_clickStopwatch->Start();
    const MulticartType* type = Type();
    // Replaces every entry even when the count stays the same, so no text or label order survives.
    m_entries.assign(type ? std::size_t(type->entryCount) : 0, {});
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].positionLabel = int(i) + 1;
    // With no remembered column the next header click sorts ascending.
    m_lastSortedColumn.reset();
    if (m_listener)
        m_listener->TableRebuilt();
}

std::string MulticartSelection::CellText(int row, int column) const {
    // Checked before the header branch, because the column indexes kColumns there.
    if (column < 0 || column >= kColumnCount)
        return {};
    if (row == 0)
        return std::string(kColumns[std::size_t(column)].header);
    if (!IsEntryRow(row))
        return {};
    const MulticartEntry& entry = Entry(row);
    switch (MulticartColumn(column)) {
    case MulticartColumn::Position:
        return std::to_string(entry.positionLabel);
    case MulticartColumn::MenuName:
        return entry.menuName;
    case MulticartColumn::FilePath:
        return entry.filePath;
    case MulticartColumn::Choose:
        return std::string(kChooseButtonText);
    default:
        return {};
    }
}

bool MulticartSelection::IsEditableCell(int row, int column) const {
    return IsEntryRow(row) && column >= 0 && column < kColumnCount && kColumns[std::size_t(column)].editable;
}

bool MulticartSelection::SetCellText(int row, int column, std::string_view text) {
    if (!IsEditableCell(row, column))
        return false;
    // Only two columns are editable, so anything but the menu name is taken as the file path. A
    // third editable column in kColumns would need its own case here.
    MulticartEntry& entry = MutableEntry(row);
    (MulticartColumn(column) == MulticartColumn::MenuName ? entry.menuName : entry.filePath) = text;
    NotifyRows(row, row);
    return true;
}

void MulticartSelection::FinishMenuNameEdit(int row) {
    if (!IsEntryRow(row))
        return;
    MulticartEntry& entry = MutableEntry(row);
    // SetCellText stores the raw text, so without this step the name stays in the row as typed.
    entry.menuName = NormaliseEditedMenuName(entry.menuName);
    NotifyRows(row, row);
}

void MulticartSelection::SetEntry(int row, std::string_view menuName, std::string_view filePath) {
    if (!IsEntryRow(row))
        return;
    MulticartEntry& entry = MutableEntry(row);
    entry.menuName = menuName;
    entry.filePath = filePath;
    NotifyRows(row, row);
}

void MulticartSelection::AssignRom(int row, std::string_view path) {
    SetEntry(row, DeriveMenuName(path), path);
}

void MulticartSelection::ClearEntry(int row) {
    SetEntry(row, "", "");
}

void MulticartSelection::ClearAllEntries() {
    for (MulticartEntry& entry : m_entries) {
        entry.menuName.clear();
        entry.filePath.clear();
    }
    NotifyRows(1, LastEntryRow());
}

std::optional<int> MulticartSelection::FindFreeRow(int from) const {
    // A start of 0 or less is raised to row 1, and a start past the last row finds nothing. A row
    // that has only a menu name still counts as free.
    for (int row = std::max(from, 1); row <= LastEntryRow(); ++row)
        if (Entry(row).filePath.empty())
            return row;
    return std::nullopt;
}

std::optional<int> MulticartSelection::SwapWithNeighbour(const CellRange& selection, int step) {
    const int row = selection.firstRow;
    const int neighbour = row + step;
    // Both rows are tested, so moving row 1 up (neighbour 0) or the last row down does nothing.
    // The selected columns play no part.
    if (selection.lastRow != row || !IsEntryRow(row) || !IsEntryRow(neighbour))
        return std::nullopt;
    MulticartEntry& moved = MutableEntry(row);
    MulticartEntry& other = MutableEntry(neighbour);
    // Only the texts change places: after moving row 4 up, row 3 still shows its own label.
    // Sorting, in contrast, carries the labels along.
    std::swap(moved.menuName, other.menuName);
    std::swap(moved.filePath, other.filePath);
    NotifyRows(std::min(row, neighbour), std::max(row, neighbour));
    return neighbour;
}

std::optional<int> MulticartSelection::MoveEntryUp(const CellRange& selection) {
    return SwapWithNeighbour(selection, -1);
}

std::optional<int> MulticartSelection::MoveEntryDown(const CellRange& selection) {
    return SwapWithNeighbour(selection, +1);
}

void MulticartSelection::SortEntries(int column) {
    if (column < 0 || column >= kColumnCount)
        return;
    // Must be worked out before the remembered column is overwritten. Clicking column 2 three
    // times gives ascending, descending, ascending; a click on column 3 then starts ascending
    // again.
    const bool ascending = m_lastSortedColumn == column ? !m_lastSortAscending : true;
    m_lastSortedColumn = column;
    m_lastSortAscending = ascending;

    if (MulticartColumn(column) == MulticartColumn::Position) {
        // Labels are unique within a table, so an ascending sort by this column brings the rows
        // back to the order they were built in, with their current texts.
        std::ranges::stable_sort(m_entries, [ascending](const MulticartEntry& a, const MulticartEntry& b) {
            return ascending ? a.positionLabel < b.positionLabel : b.positionLabel < a.positionLabel;
        });
    } else {
        // Byte by byte, as unsigned bytes; an empty text goes after every other in both directions.
        std::ranges::stable_sort(
            m_entries, [column, ascending](const MulticartEntry& a, const MulticartEntry& b) {
                const std::string_view left = SortText(a, column);
                const std::string_view right = SortText(b, column);
                // Two empty texts compare as equal, so the stable sort keeps their order. Picture
                // and Clear have no sort text and therefore never reorder anything.
                if (left.empty() || right.empty())
                    return !left.empty() && right.empty();
                const auto bytes = [](std::string_view text) {
                    return std::basic_string_view<unsigned char>(
                        reinterpret_cast<const unsigned char*>(text.data()), text.size());
                };
                // Descending swaps the operands instead of negating the result; a negated test
                // would put equal texts before each other and break the ordering the sort
                // requires. Letter case counts: "Zebra" comes before "apple", as 'Z' is 90 and 'a'
                // is 97.
                return ascending ? bytes(left) < bytes(right) : bytes(right) < bytes(left);
            });
    }
    NotifyRows(1, LastEntryRow());
}

bool MulticartSelection::HasContent() const {
    // A menu name alone is enough, so a type change asks before dropping it, while UsedRowCount
    // looks at file paths only.
    return std::ranges::any_of(m_entries, [](const MulticartEntry& entry) {
        return !entry.menuName.empty() || !entry.filePath.empty();
    });
}

int MulticartSelection::UsedRowCount() const {
    return int(std::ranges::count_if(m_entries,
                                     [](const MulticartEntry& entry) { return !entry.filePath.empty(); }));
}

void MulticartSelection::SetImagePath(std::string_view path) {
    m_imagePath = path;
    NotifyFields();
}

void MulticartSelection::SetTv(TvStandard tv) {
    m_tv = tv;
    NotifyFields();
}

void MulticartSelection::SetInfoFilePath(std::string_view path) {
    m_infoFilePath = path;
    NotifyFields();
}

MulticartReadiness MulticartSelection::Readiness() const {
    MulticartReadiness readiness;
    // Entries are tested before the image path, so the status names the first thing still to do.
    const bool content = HasContent();
    if (!content)
        readiness.statusText =
            "Before you can create a multicart image, you have to select at least one ROM !";
    else if (m_imagePath.empty())
        readiness.statusText =
            "Before you can create a multicart image, you have to select a filename in the "
            "'Create Multi-ROM' edit box !";
    else
        readiness.statusText = "Press 'Create' button to build your multicart image !";
    readiness.createEnabled = content && !m_imagePath.empty();
    // Depends on the info-file path alone, so these buttons can be enabled while Create is not.
    readiness.saveAndDeleteEnabled = !m_infoFilePath.empty();
    return readiness;
}

void MulticartSelection::NotifyRows(int firstRow, int lastRow) {
    // Without entry rows, callers pass rows 1 to 0; that empty range is dropped here.
    if (m_listener && firstRow <= lastRow)
        m_listener->RowsChanged(firstRow, lastRow);
}

void MulticartSelection::NotifyFields() {
    if (m_listener)
        m_listener->FieldsChanged();
}
