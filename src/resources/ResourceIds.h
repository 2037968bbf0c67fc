#pragma once

/// The numbers of the dialogs, menu, bitmaps, icon and strings of the application.
namespace ResourceIds {

inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kRomInfoPage = 156;
inline constexpr int kRomPage = 157;
inline constexpr int kMulticartPage = 168;
inline constexpr int kImportDialog = 177;
inline constexpr int kLibraryPage = 190;

inline constexpr int kMainMenu = 131;

inline constexpr int kStringAboutMenuItem = 101;

inline constexpr int kIconApplication = 199;

inline constexpr int kBitmapGridImages = 132;
/// The picture the multicart grid shows in column 0 of every entry row (16 pixels wide each).
inline constexpr int kGridEntryPicture = 8;
inline constexpr int kGridImageWidth = 16;
inline constexpr int kBitmapConnected = 160;
inline constexpr int kBitmapNotConnected = 161;
inline constexpr int kBitmapRomPagePicture = 175;
inline constexpr int kBitmapSave = 178;
inline constexpr int kBitmapNew = 179;
inline constexpr int kBitmapDelete = 181;
inline constexpr int kBitmapClearEntry = 182;
inline constexpr int kBitmapMoveUp = 187;
inline constexpr int kBitmapMoveDown = 188;
inline constexpr int kBitmapLoadFolder = 189;
inline constexpr int kBitmapAbout = 200;
inline constexpr int kBitmapDeleteDisabled = 201;
inline constexpr int kBitmapSaveDisabled = 202;

} // namespace ResourceIds
