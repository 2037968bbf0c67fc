#pragma once
#include <span>
#include <string_view>

/// One line of a menu: a popup (command 0 with a text), a separator (command 0, no text) or a command.
/// depth 0 is the menu bar, 1 the items of its popups, 2 the items of a submenu.
struct MenuLine {
    int depth;
    int command;
    std::string_view text;
    bool checkable = false;
    std::string_view shortcut = {}; ///< the key sequence, in Qt's portable text ("Ctrl+O")
};

/// Menu 131 of the main window, in order.
std::span<const MenuLine> MainMenuTable();

/// String resources by number; empty for a number that has none.
std::string_view LoadStringResource(int id);
