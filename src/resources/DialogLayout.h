#pragma once
#include <span>
#include <string_view>

/// What kind of widget a line of a dialog table makes.
enum class ControlKind {
    Label,
    CentredLabel,
    Picture, ///< shows a bitmap
    Edit,    ///< one line, scrolls horizontally
    ReadOnlyEdit,
    ReadOnlyCentredEdit,
    MultiLineEdit, ///< several lines, scrolls vertically

    PushButton,
    DefaultPushButton,
    BitmapButton,
    CheckBox,
    RadioButton,
    GroupBox,
    DropDownList,   ///< a list to choose from, not editable
    ComboBox,       ///< an edit part with a drop-down list; the text is what the edit part holds
    SortedComboBox, ///< the same, its list kept in alphabetical order
    TabHost,
    StatusBar,
    ImageLabel,
    Grid,      ///< a table of cells with a fixed header row and fixed leading columns
    ListBox,   ///< a list of lines to choose from
    TableView, ///< rows of a model, sorted by a click on a column header
};

/// How a control follows its dialog when the dialog grows beyond its table size: each edge moves by
/// that percentage of the growth. {0, 0, 0, 0} keeps the control where the table puts it.
struct Anchor {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

namespace Anchors {
inline constexpr Anchor kStay{};
inline constexpr Anchor kStretchAcross{0, 0, 100, 0}; ///< fields, path edits
inline constexpr Anchor kFollowRight{100, 0, 100, 0}; ///< buttons at the right edge
inline constexpr Anchor kFollowBottom{0, 100, 0, 100};
inline constexpr Anchor kFollowBottomRight{100, 100, 100, 100};
inline constexpr Anchor kStretchAcrossAtBottom{0, 100, 100, 100}; ///< the status strip, bottom fields
inline constexpr Anchor kFill{0, 0, 100, 100};                    ///< lists and grids take the room
/// Keeps its size and moves by part of the growth (from of 100): a column of equal buttons.
constexpr Anchor Share(int from) {
    return {from, 0, from, 0};
}
/// Grows over the part of the growth between from and to: fields side by side share it.
constexpr Anchor Span(int from, int to) {
    return {from, 0, to, 0};
}
} // namespace Anchors

/// One control of a dialog, as a resource script would list it: position and size in dialog units.
struct DialogControl {
    int id;
    ControlKind kind;
    std::string_view text;
    int x;
    int y;
    int width;
    int height;
    int bitmap = 0;      ///< for pictures
    bool hidden = false; ///< created but never shown
    Anchor anchor = {};  ///< how it follows a dialog that grows
};

/// The control with its anchor, for the tables.
constexpr DialogControl Anchored(DialogControl control, Anchor anchor) {
    control.anchor = anchor;
    return control;
}

/// A whole dialog: its number, caption, size in dialog units, font and controls.
struct DialogTemplate {
    int id;
    std::string_view caption;
    int width;
    int height;
    std::string_view fontFamily;
    int pointSize;
    std::span<const DialogControl> controls;
};
