/*
 * Gives each dialog or page its own scoped enum of widget numbers, which the layout tables turn
 * into plain ints through Id(). A number is unique only within its enum: 1074 is the first quick
 * pick on the ROM page, New on the multicart page and ChooseFound in the import dialog. A search
 * by number therefore has to start from the dialog or page that is meant, not from a window
 * holding several of them.
 */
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
    // The quick picks run from here through LastQuickPick without a gap, 1085 - 1074 + 1 = 12
    // buttons. The ROM page table writes these numbers out as literals, so a shift here must be
    // made there too.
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
    MenuPreview = 3001,
    Summary = 3002,
    Pal = 2024,
    Ntsc = 2025,
    TypeLabel = 1072,
    InfoLabel = 1065,
    ImageLabel = 1067,
};

/// The Library page (dialog 190).
enum class LibraryControl {
    FolderLabel = 3000,
    Folders = 3001,
    AddFolder = 3002,
    RemoveFolder = 3003,
    Rescan = 3004,
    Stop = 3005,
    FilterLabel = 3006,
    Filter = 3007,
    UnknownOnly = 3008,
    List = 3009,
    Progress = 3010,
};

/// The conflict dialog of the import (dialog 177): one field per column on each side.
enum class ImportControl {
    // The two sides have no common offset: the names are 68 apart (1020 and 1088), the MD5 fields
    // 1 apart (1009 and 1010). Code that pairs them has to name both members instead of computing
    // one from the other.
    FoundName = 1020,
    ExistingName = 1088,
    FoundMD5 = 1009,
    ExistingMD5 = 1010,
    FoundManufacturer = 1022,
    ExistingManufacturer = 1045,
    FoundModelNo = 1021,
    ExistingModelNo = 1034,
    FoundRarity = 1031,
    ExistingRarity = 1035,
    FoundNote = 1023,
    ExistingNote = 1036,
    FoundLeftDifficulty = 1025,
    ExistingLeftDifficulty = 1038,
    FoundRightDifficulty = 1026,
    ExistingRightDifficulty = 1039,
    FoundType = 1024,
    ExistingType = 1037,
    FoundLeft = 1028,
    ExistingLeft = 1040,
    FoundRight = 1029,
    ExistingRight = 1041,
    FoundFormat = 1030,
    ExistingFormat = 1043,
    FoundCPU = 1033,
    ExistingCPU = 1050,
    FoundHmoveBlanks = 1042,
    ExistingHmoveBlanks = 1051,
    FoundXStart = 1044,
    ExistingXStart = 1052,
    FoundYStart = 1046,
    ExistingYStart = 1053,
    FoundWidth = 1048,
    ExistingWidth = 1055,
    FoundHeight = 1049,
    ExistingHeight = 1056,
    FoundFrameRate = 1047,
    ExistingFrameRate = 1054,
    StatusLine = 1087,
    ChooseFound = 1074,
    AlwaysChooseFound = 1075,
    KeepExisting = 1076,
    AlwaysKeepExisting = 1077,
    Ok = 1,
    Cancel = 2,
};

/// The number of a control as an int, for the tables and for finding widgets.
template <typename Control> constexpr int Id(Control control) {
    // A scoped enum does not convert to int implicitly. These enums have int as their underlying
    // type, so the cast keeps the value, and constexpr lets the constexpr tables use it.
    return static_cast<int>(control);
}
