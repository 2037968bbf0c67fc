/*
 * Holds the main window's menu as one constant table and the text of the system menu's extra item.
 * The table is flat: a line belongs to the nearest earlier line whose depth is one less, so the
 * order of the rows is the structure of the menu, and a row moved past a popup line lands in
 * another popup.
 */
#include "resources/MenuTable.h"

#include "resources/MenuCommands.h"
#include "resources/ResourceIds.h"

#include <array>

namespace {

// A scoped enumeration does not convert to int by itself, and MenuLine stores its command as a
// plain int.
constexpr int C(MainCommand command) {
    return static_cast<int>(command);
}

// Every menu and item has its mnemonic; the three commands used most have their keys as well.
constexpr std::array kMainMenu = {
    MenuLine{0, 0, "&File"},
    MenuLine{1, C(MainCommand::SelectRom), "&Select ROM ...", false, "Ctrl+O"},
    MenuLine{1, C(MainCommand::DownloadRom), "&Download ROM", false, "Ctrl+D"},
    MenuLine{1, C(MainCommand::VerifyRom), "&Verify ROM", false, "Ctrl+E"},
    MenuLine{1, 0, ""},
    MenuLine{1, C(MainCommand::RecentFile), "&Recent File"},
    MenuLine{1, 0, ""},
    MenuLine{1, C(MainCommand::Exit), "E&xit"},
    MenuLine{0, 0, "&Device"},
    MenuLine{1, C(MainCommand::Connect), "&Connect"},
    MenuLine{1, 0, "&Port"},
    MenuLine{2, C(MainCommand::PortAutomatic), "&Automatic", true},
    MenuLine{0, 0, "D&atabase"},
    MenuLine{1, C(MainCommand::ImportPro), "&Import .PRO File ..."},
    MenuLine{1, C(MainCommand::WriteInfo), "&Write Info to Database"},
    MenuLine{0, 0, "&Options"},
    MenuLine{1, C(MainCommand::AutoDownload), "Auto &download after file select", true},
    MenuLine{1, C(MainCommand::AutoVerify), "Auto &verify after download", true},
    MenuLine{1, C(MainCommand::IncrementalDownload), "&Incremental Download", true},
    MenuLine{1, C(MainCommand::DetectScheme), "Detect &bankswitching from the ROM's content", true},
    MenuLine{1, 0, "&Retry Count"},
    MenuLine{2, C(MainCommand::Retry0), "&0", true},
    MenuLine{2, C(MainCommand::Retry1), "&1", true},
    MenuLine{2, C(MainCommand::Retry2), "&2", true},
    MenuLine{2, C(MainCommand::Retry3), "&3", true},
    MenuLine{0, 0, "&Help"},
    MenuLine{1, C(MainCommand::About), "&About"},
};

} // namespace

// The span refers to the static table, so it stays valid for the whole run and costs no copy.
std::span<const MenuLine> MainMenuTable() {
    return kMainMenu;
}

// The view refers to a string literal and may be kept by the caller; an unknown number gives a
// view with no characters.
std::string_view LoadStringResource(int id) {
    if (id == ResourceIds::kStringAboutMenuItem)
        return "&Info about Morravine Tessaland...";
    return {};
}
