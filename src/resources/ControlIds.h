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
    Md5 = 1009,
    Name = 1020,
    ModelNo = 1021,
    Manufacturer = 1022,
    Note = 1023,
    XStart = 1044,
    FrameRate = 1047,
    YStart = 1046,
    Width = 1048,
    Height = 1049,
    Save = 1068,
    Rarity = 2015,
    Type = 2016,
    Left = 2017,
    Right = 2018,
    Format = 2019,
    LeftDifficulty = 2020,
    RightDifficulty = 2021,
    HmoveBlanks = 2022,
    Cpu = 2023,
};

enum class MulticartControl {
    InfoPath = 1063,
    Grid = 1064,
    ChooseInfo = 1066,
    Save = 1068,
    ImagePath = 1069,
    Create = 1070,
    ChooseImage = 1071,
    TypeList = 1073,
    New = 1074,
    Delete = 1075,
    MoveUp = 1076,
    MoveDown = 1077,
    LoadFolder = 1078,
    Pal = 2024,
    Ntsc = 2025,
    TypeLabel = 1072,
    InfoLabel = 1065,
    ImageLabel = 1067,
};

/// The number of a control as an int, for the tables and for finding widgets.
template <typename Control> constexpr int Id(Control control) {
    return static_cast<int>(control);
}
