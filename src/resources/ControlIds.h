#pragma once

/// Control numbers of the dialogs; every widget carries its number as its objectName.
inline constexpr int kNoControlId = -1; ///< labels, pictures and frames nobody addresses

enum class MainControl {
    StatusBar = 1004,
    ConnectedIndicator = 1057,
    NotConnectedIndicator = 1058,
    TabHost = 1061,
};

enum class AboutControl {
    Ok = 1,
    WebAddress = 2026,
};

enum class RomPageControl {
    Browse = 1000,
    RomPath = 1001,
    RomSize = 1002,
    Download = 1003,
    Verify = 1005,
    SchemeList = 1055,
    Incremental = 1060,
    FirstQuickPick = 1074,
    LastQuickPick = 1085,
};

enum class RomInfoControl {
    Save = 1068,
};

enum class MulticartControl {
    New = 1074,
    Delete = 1075,
    MoveUp = 1076,
    MoveDown = 1077,
    LoadFolder = 1078,
    Save = 1068,
};

/// The number of a control as an int, for the tables and for finding widgets.
template <typename Control> constexpr int Id(Control control) {
    return static_cast<int>(control);
}
