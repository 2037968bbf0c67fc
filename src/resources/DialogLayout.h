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
    Grid, ///< a table of cells with a fixed header row and fixed leading columns
};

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
};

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
