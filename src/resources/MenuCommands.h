#pragma once

/// The command numbers of menu 131 and of the system menu's extra item.
enum class MainCommand {
    SelectRom = 171,
    DownloadRom = 139,
    VerifyRom = 140,
    RecentFile = 57616,
    Exit = 132,
    Connect = 133,
    PortAutomatic = 191, ///< Device > Port > Automatic; the listed ports follow it, made at run time
    ImportPro = 135,
    WriteInfo = 136,
    AutoDownload = 147,
    AutoVerify = 148,
    IncrementalDownload = 154,
    DetectScheme = 190,
    Retry0 = 150,
    Retry1 = 151,
    Retry2 = 152,
    Retry3 = 153,
    About = 185,
    SystemAbout = 16,
};
