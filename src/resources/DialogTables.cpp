/*
 * Describes the application's dialogs and pages as constant data, from which widgets can be made
 * without the tables creating any themselves. Each array lists the controls of one dialog, and a
 * DialogTemplate joins that array to a number, caption, size and font; the functions at the end
 * hand the templates out by reference. A template holds only a span over its array, so the arrays
 * must stay in static storage and be defined before the templates. Control coordinates count from
 * the dialog's corner, even for controls drawn inside a group box, and anchors apply only to
 * growth beyond the template's size.
 */
#include "resources/DialogTables.h"

#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"

#include <array>

namespace DialogTables {
namespace {

using enum ControlKind;
using namespace Anchors;
// Dialog units are by Windows convention fractions of the font's character size, so the
// coordinates below belong to this font. Another face or size calls for checking that the texts
// still fit their rectangles.
constexpr std::string_view kFont = "Microsoft Sans Serif";
constexpr int kPointSize = 10;

// The array's element type and length are deduced, so a new line needs no count, but each element
// must be a DialogControl, written out or returned by Anchored. Both indicators fill the same
// rectangle, 356 to 386 across, so they can be told apart only while one of them is hidden. If the
// window grows by 100 across, the status bar's right edge goes from 354 to 454 and the indicators'
// left edge from 356 to 456, which keeps the gap of 2.
constexpr std::array kMainControls = {
    Anchored({Id(MainControl::TabHost), TabHost, "", 2, 2, 384, 166}, kFill),
    Anchored({Id(MainControl::StatusBar), StatusBar, "", 2, 170, 352, 12}, kStretchAcrossAtBottom),
    Anchored({Id(MainControl::ConnectedIndicator), ImageLabel, "", 356, 168, 30, 16}, kFollowBottomRight),
    Anchored({Id(MainControl::NotConnectedIndicator), ImageLabel, "", 356, 168, 30, 16}, kFollowBottomRight),
};

// No line has an anchor here, so the controls stay put if the dialog grows. The picture's eighth
// value is its bitmap number; the other lines leave it at 0. TESSALAND_VERSION must be a string
// literal, since it is joined to the text before it at compile time.
constexpr std::array kAboutControls = {
    DialogControl{kNoControlId, Picture, "", 7, 7, 40, 40, ResourceIds::kBitmapAbout},
    DialogControl{kNoControlId, Label, "Morravine Tessaland Version " TESSALAND_VERSION, 55, 10, 140, 10},
    DialogControl{Id(AboutControl::WebAddress), ReadOnlyCentredEdit, "https://zoroduruz.example/tessaland",
                  55, 26, 140, 12},
    DialogControl{Id(AboutControl::Ok), DefaultPushButton, "OK", 145, 48, 50, 14},
};

// The scheme list's height of 118 counts the opened list, as resource scripts do: 54 + 118 = 172
// would otherwise pass the page's bottom at 157. Its right edge takes 40 percent of the growth
// while the controls beside it take all of it, so they move apart and cannot collide. Quick pick n
// has number 1073 + n. Its columns start 89 units apart and move by 0, 33, 67 and 100 percent: at
// a growth of 300 they shift by 0, 99, 201 and 300, which spreads the extra room almost evenly
// between buttons of unchanged width.
constexpr std::array kRomControls = {
    DialogControl{kNoControlId, Picture, "", 4, 7, 25, 22, ResourceIds::kBitmapRomPagePicture},
    Anchored({kNoControlId, Label,
              "Select ROM file and bankswitching type, then click on the Download button to send the ROM "
              "to the Morravine Cartridge.",
              40, 11, 313, 20},
             kStretchAcross),
    DialogControl{kNoControlId, Label, "ROM File", 4, 35, 36, 14},
    Anchored({Id(RomPageControl::RomPath), Edit, "", 40, 35, 313, 14}, kStretchAcross),
    Anchored({Id(RomPageControl::Browse), PushButton, "...", 353, 35, 13, 14}, kFollowRight),
    DialogControl{kNoControlId, Label, "ROM Size", 4, 54, 36, 12},
    DialogControl{Id(RomPageControl::RomSize), CentredLabel, "", 40, 54, 47, 12},
    DialogControl{kNoControlId, Label, "Bankswitching ", 90, 54, 49, 12},
    Anchored({Id(RomPageControl::SchemeList), DropDownList, "", 140, 54, 117, 118}, Span(0, 40)),
    Anchored({Id(RomPageControl::Incremental), CheckBox, "Incremental Download", 260, 54, 106, 12},
             kFollowRight),
    Anchored({Id(RomPageControl::Verify), PushButton, "Verify", 260, 69, 51, 14}, kFollowRight),
    Anchored({Id(RomPageControl::Download), PushButton, "Download", 315, 69, 51, 14}, kFollowRight),
    Anchored({kNoControlId, GroupBox, "Quick Pick", 4, 84, 362, 58}, kStretchAcross),
    // Columns 3 and 4 hold the even quick pick left of the odd one: 4 before 3, 8 before 7, 12 before 11.
    Anchored({1074, PushButton, "", 12, 96, 82, 12}, Share(0)),
    Anchored({1075, PushButton, "", 101, 96, 82, 12}, Share(33)),
    Anchored({1077, PushButton, "", 190, 96, 82, 12}, Share(67)),
    Anchored({1076, PushButton, "", 279, 96, 82, 12}, Share(100)),
    Anchored({1078, PushButton, "", 12, 109, 82, 12}, Share(0)),
    Anchored({1079, PushButton, "", 101, 109, 82, 12}, Share(33)),
    Anchored({1081, PushButton, "", 190, 109, 82, 12}, Share(67)),
    Anchored({1080, PushButton, "", 279, 109, 82, 12}, Share(100)),
    Anchored({1082, PushButton, "", 12, 122, 82, 12}, Share(0)),
    Anchored({1083, PushButton, "", 101, 122, 82, 12}, Share(33)),
    Anchored({1085, PushButton, "", 190, 122, 82, 12}, Share(67)),
    Anchored({1084, PushButton, "", 279, 122, 82, 12}, Share(100)),
};

// The hidden fields are never shown; they carry what identification read through to the write-back.
constexpr std::array kRomInfoControls = {
    DialogControl{kNoControlId, Label, "Name", 4, 9, 23, 10},
    Anchored({Id(RomInfoControl::Name), Edit, "", 28, 7, 197, 12}, Span(0, 50)),
    Anchored({kNoControlId, Label, "Manufacturer", 228, 9, 44, 10}, Share(50)),
    Anchored({Id(RomInfoControl::Manufacturer), Edit, "", 273, 7, 96, 12}, Span(50, 100)),
    DialogControl{kNoControlId, Label, "MD5", 4, 23, 23, 10},
    Anchored({Id(RomInfoControl::Md5), ReadOnlyEdit, "", 28, 21, 143, 12}, Span(0, 50)),
    Anchored({kNoControlId, Label, "Model No.", 174, 23, 33, 10}, Share(50)),
    Anchored({Id(RomInfoControl::ModelNo), Edit, "", 208, 21, 62, 12}, Span(50, 75)),
    Anchored({kNoControlId, Label, "Rarity", 273, 23, 21, 10}, Share(75)),
    Anchored({Id(RomInfoControl::Rarity), ComboBox, "", 295, 21, 74, 100}, Span(75, 100)),
    DialogControl{kNoControlId, Label, "Note", 4, 39, 23, 10},
    Anchored({Id(RomInfoControl::Note), MultiLineEdit, "", 28, 37, 219, 53}, kFill),
    Anchored({kNoControlId, Label, "Cartridge Type", 252, 38, 51, 10}, kFollowRight),
    Anchored({Id(RomInfoControl::Type), ComboBox, "", 304, 36, 65, 120}, kFollowRight),
    Anchored({kNoControlId, Label, "Display Format", 252, 51, 51, 10}, kFollowRight),
    Anchored({Id(RomInfoControl::Format), ComboBox, "", 304, 49, 65, 40}, kFollowRight),
    Anchored({kNoControlId, Label, "Left Controller", 252, 64, 51, 10}, kFollowRight),
    Anchored({Id(RomInfoControl::Left), ComboBox, "", 304, 62, 65, 90}, kFollowRight),
    Anchored({kNoControlId, Label, "Right Controller", 252, 77, 51, 10}, kFollowRight),
    Anchored({Id(RomInfoControl::Right), ComboBox, "", 304, 75, 65, 90}, kFollowRight),
    Anchored({Id(RomInfoControl::Save), BitmapButton, "", 355, 91, 13, 12}, kFollowRight),
    DialogControl{kNoControlId, Label, "Left Difficulty", 4, 100, 50, 10, 0, true},
    DialogControl{Id(RomInfoControl::LeftDifficulty), ComboBox, "", 56, 98, 30, 40, 0, true},
    DialogControl{kNoControlId, Label, "Right Difficulty", 90, 100, 50, 10, 0, true},
    DialogControl{Id(RomInfoControl::RightDifficulty), ComboBox, "", 142, 98, 30, 40, 0, true},
    DialogControl{kNoControlId, Label, "CPU", 176, 100, 20, 10, 0, true},
    DialogControl{Id(RomInfoControl::Cpu), SortedComboBox, "", 198, 98, 40, 40, 0, true},
    DialogControl{kNoControlId, Label, "HmoveBlanks", 242, 100, 44, 10, 0, true},
    DialogControl{Id(RomInfoControl::HmoveBlanks), SortedComboBox, "", 288, 98, 40, 40, 0, true},
    DialogControl{kNoControlId, Label, "X-Start", 4, 114, 24, 10, 0, true},
    DialogControl{Id(RomInfoControl::XStart), Edit, "", 30, 112, 30, 12, 0, true},
    DialogControl{kNoControlId, Label, "Y-Start", 64, 114, 24, 10, 0, true},
    DialogControl{Id(RomInfoControl::YStart), Edit, "", 90, 112, 30, 12, 0, true},
    DialogControl{kNoControlId, Label, "Width", 124, 114, 24, 10, 0, true},
    DialogControl{Id(RomInfoControl::Width), Edit, "", 150, 112, 30, 12, 0, true},
    DialogControl{kNoControlId, Label, "Height", 184, 114, 24, 10, 0, true},
    DialogControl{Id(RomInfoControl::Height), Edit, "", 210, 112, 30, 12, 0, true},
    DialogControl{kNoControlId, Label, "FrameRate", 244, 114, 36, 10, 0, true},
    DialogControl{Id(RomInfoControl::FrameRate), Edit, "", 282, 112, 30, 12, 0, true},
};

// The grid takes the growth in both directions, and the column of buttons right of it keeps its
// spread by moving down in different shares. If the page grows by 100 in height, the grid's bottom
// goes from 113 to 213, MoveUp stays at 17, LoadFolder goes from 59 to 109, and MenuPreview and
// MoveDown go from 86 and 113 to 186 and 213. LoadFolder's anchor is written out because no named
// one moves by half the height. The labels have numbers of their own here, so they can be found
// like the fields.
constexpr std::array kMulticartControls = {
    DialogControl{Id(MulticartControl::TypeLabel), Label, "Type", 3, 6, 19, 10},
    DialogControl{Id(MulticartControl::TypeList), DropDownList, "", 22, 4, 41, 52},
    DialogControl{Id(MulticartControl::InfoLabel), Label, "Multicart Info (*.mul)", 67, 6, 62, 9},
    Anchored({Id(MulticartControl::InfoPath), Edit, "", 130, 4, 182, 12}, kStretchAcross),
    Anchored({Id(MulticartControl::ChooseInfo), PushButton, "...", 313, 4, 13, 12}, kFollowRight),
    Anchored({Id(MulticartControl::Delete), BitmapButton, "", 327, 4, 13, 12}, kFollowRight),
    Anchored({Id(MulticartControl::New), BitmapButton, "", 341, 4, 13, 12}, kFollowRight),
    Anchored({Id(MulticartControl::Save), BitmapButton, "", 355, 4, 13, 12}, kFollowRight),
    Anchored({Id(MulticartControl::Grid), Grid, "", 3, 17, 351, 96}, kFill),
    Anchored({Id(MulticartControl::Summary), Label, "", 3, 114, 351, 10}, kStretchAcrossAtBottom),
    Anchored({Id(MulticartControl::MoveUp), BitmapButton, "", 355, 17, 13, 12}, kFollowRight),
    Anchored({Id(MulticartControl::LoadFolder), BitmapButton, "", 355, 59, 13, 14},
             (Anchor{100, 50, 100, 50})),
    Anchored({Id(MulticartControl::MenuPreview), PushButton, "TV", 355, 86, 13, 14}, kFollowBottomRight),
    Anchored({Id(MulticartControl::MoveDown), BitmapButton, "", 355, 113, 13, 12}, kFollowBottomRight),
    Anchored({Id(MulticartControl::ImageLabel), Label, "Create Multi-ROM:", 3, 131, 64, 11}, kFollowBottom),
    Anchored({Id(MulticartControl::ImagePath), Edit, "", 67, 130, 210, 12}, kStretchAcrossAtBottom),
    Anchored({Id(MulticartControl::ChooseImage), PushButton, "...", 277, 130, 13, 12}, kFollowBottomRight),
    Anchored({Id(MulticartControl::Create), PushButton, "Create", 292, 130, 24, 12}, kFollowBottomRight),
    Anchored({Id(MulticartControl::Pal), RadioButton, "PAL", 318, 129, 22, 13}, kFollowBottomRight),
    Anchored({Id(MulticartControl::Ntsc), RadioButton, "NTSC", 340, 129, 28, 13}, kFollowBottomRight),
};

// All growth in height goes to the table view: the folder list has no vertical anchor and keeps
// its 25 units. If the page grows by 60, the table's bottom moves from 133 to 193 and the progress
// line from 135 to 195, so they never overlap. The folder list and the filter end at 300 and
// stretch just as far as the buttons from 303 on move.
constexpr std::array kLibraryControls = {
    DialogControl{Id(LibraryControl::FolderLabel), Label, "ROM Folders", 3, 6, 42, 10},
    Anchored({Id(LibraryControl::Folders), ListBox, "", 46, 4, 254, 25}, kStretchAcross),
    Anchored({Id(LibraryControl::AddFolder), PushButton, "Add ...", 303, 4, 34, 12}, kFollowRight),
    Anchored({Id(LibraryControl::RemoveFolder), PushButton, "Remove", 339, 4, 34, 12}, kFollowRight),
    Anchored({Id(LibraryControl::Rescan), PushButton, "Rescan", 303, 17, 34, 12}, kFollowRight),
    Anchored({Id(LibraryControl::Stop), PushButton, "Stop", 339, 17, 34, 12}, kFollowRight),
    DialogControl{Id(LibraryControl::FilterLabel), Label, "Filter", 3, 34, 42, 10},
    Anchored({Id(LibraryControl::Filter), Edit, "", 46, 32, 254, 12}, kStretchAcross),
    Anchored({Id(LibraryControl::UnknownOnly), CheckBox, "Unknown only", 303, 32, 70, 12}, kFollowRight),
    Anchored({Id(LibraryControl::List), TableView, "", 3, 47, 370, 86}, kFill),
    Anchored({Id(LibraryControl::Progress), CentredLabel, "", 3, 135, 370, 10}, kStretchAcrossAtBottom),
};

// Both halves use the same rows, so a found value stands level with the existing one. Rows are 14
// units apart, with each label 2 units below the top of its field, and the taller note pushes the
// following row to 121. The right half is slightly narrower: its first column lies 253 units
// further right, its second 251, with fields 57 and 51 wide instead of 59 and 53. A column added
// to one side needs its partner on the other, and a number for each in ImportControl. Without
// anchors, nothing here follows a growing dialog.
constexpr std::array kImportControls = {
    DialogControl{kNoControlId, GroupBox, "Found Entry", 7, 7, 246, 239},
    DialogControl{kNoControlId, Label, "Name", 13, 23, 56, 8},
    DialogControl{Id(ImportControl::FoundName), Edit, "", 71, 21, 176, 12},
    DialogControl{kNoControlId, Label, "MD5", 13, 37, 56, 8},
    DialogControl{Id(ImportControl::FoundMD5), ReadOnlyEdit, "", 71, 35, 176, 12},
    DialogControl{kNoControlId, Label, "Manufacturer", 13, 51, 56, 8},
    DialogControl{Id(ImportControl::FoundManufacturer), Edit, "", 71, 49, 176, 12},
    DialogControl{kNoControlId, Label, "Model No.", 13, 65, 56, 8},
    DialogControl{Id(ImportControl::FoundModelNo), Edit, "", 71, 63, 59, 12},
    DialogControl{kNoControlId, Label, "Rarity", 136, 65, 56, 8},
    DialogControl{Id(ImportControl::FoundRarity), Edit, "", 194, 63, 53, 12},
    DialogControl{kNoControlId, Label, "Note", 13, 79, 56, 8},
    DialogControl{Id(ImportControl::FoundNote), MultiLineEdit, "", 71, 77, 176, 40},
    DialogControl{kNoControlId, Label, "Left Difficulty", 13, 123, 56, 8},
    DialogControl{Id(ImportControl::FoundLeftDifficulty), Edit, "", 71, 121, 59, 12},
    DialogControl{kNoControlId, Label, "Right Difficulty", 136, 123, 56, 8},
    DialogControl{Id(ImportControl::FoundRightDifficulty), Edit, "", 194, 121, 53, 12},
    DialogControl{kNoControlId, Label, "Cartridge Type", 13, 137, 56, 8},
    DialogControl{Id(ImportControl::FoundType), Edit, "", 71, 135, 59, 12},
    DialogControl{kNoControlId, Label, "CPU", 136, 137, 56, 8},
    DialogControl{Id(ImportControl::FoundCPU), Edit, "", 194, 135, 53, 12},
    DialogControl{kNoControlId, Label, "Left Controller", 13, 151, 56, 8},
    DialogControl{Id(ImportControl::FoundLeft), Edit, "", 71, 149, 59, 12},
    DialogControl{kNoControlId, Label, "Right Controller", 136, 151, 56, 8},
    DialogControl{Id(ImportControl::FoundRight), Edit, "", 194, 149, 53, 12},
    DialogControl{kNoControlId, Label, "Display Format", 13, 165, 56, 8},
    DialogControl{Id(ImportControl::FoundFormat), Edit, "", 71, 163, 59, 12},
    DialogControl{kNoControlId, Label, "HmoveBlanks", 136, 165, 56, 8},
    DialogControl{Id(ImportControl::FoundHmoveBlanks), Edit, "", 194, 163, 53, 12},
    DialogControl{kNoControlId, Label, "X-Start", 13, 179, 56, 8},
    DialogControl{Id(ImportControl::FoundXStart), Edit, "", 71, 177, 59, 12},
    DialogControl{kNoControlId, Label, "Y-Start", 136, 179, 56, 8},
    DialogControl{Id(ImportControl::FoundYStart), Edit, "", 194, 177, 53, 12},
    DialogControl{kNoControlId, Label, "Width", 13, 193, 56, 8},
    DialogControl{Id(ImportControl::FoundWidth), Edit, "", 71, 191, 59, 12},
    DialogControl{kNoControlId, Label, "Height", 136, 193, 56, 8},
    DialogControl{Id(ImportControl::FoundHeight), Edit, "", 194, 191, 53, 12},
    DialogControl{kNoControlId, Label, "FrameRate", 13, 207, 56, 8},
    DialogControl{Id(ImportControl::FoundFrameRate), Edit, "", 71, 205, 176, 12},
    DialogControl{kNoControlId, GroupBox, "Existing Entry", 260, 7, 242, 239},
    DialogControl{kNoControlId, Label, "Name", 266, 23, 56, 8},
    DialogControl{Id(ImportControl::ExistingName), Edit, "", 324, 21, 172, 12},
    DialogControl{kNoControlId, Label, "MD5", 266, 37, 56, 8},
    DialogControl{Id(ImportControl::ExistingMD5), ReadOnlyEdit, "", 324, 35, 172, 12},
    DialogControl{kNoControlId, Label, "Manufacturer", 266, 51, 56, 8},
    DialogControl{Id(ImportControl::ExistingManufacturer), Edit, "", 324, 49, 172, 12},
    DialogControl{kNoControlId, Label, "Model No.", 266, 65, 56, 8},
    DialogControl{Id(ImportControl::ExistingModelNo), Edit, "", 324, 63, 57, 12},
    DialogControl{kNoControlId, Label, "Rarity", 387, 65, 56, 8},
    DialogControl{Id(ImportControl::ExistingRarity), Edit, "", 445, 63, 51, 12},
    DialogControl{kNoControlId, Label, "Note", 266, 79, 56, 8},
    DialogControl{Id(ImportControl::ExistingNote), MultiLineEdit, "", 324, 77, 172, 40},
    DialogControl{kNoControlId, Label, "Left Difficulty", 266, 123, 56, 8},
    DialogControl{Id(ImportControl::ExistingLeftDifficulty), Edit, "", 324, 121, 57, 12},
    DialogControl{kNoControlId, Label, "Right Difficulty", 387, 123, 56, 8},
    DialogControl{Id(ImportControl::ExistingRightDifficulty), Edit, "", 445, 121, 51, 12},
    DialogControl{kNoControlId, Label, "Cartridge Type", 266, 137, 56, 8},
    DialogControl{Id(ImportControl::ExistingType), Edit, "", 324, 135, 57, 12},
    DialogControl{kNoControlId, Label, "CPU", 387, 137, 56, 8},
    DialogControl{Id(ImportControl::ExistingCPU), Edit, "", 445, 135, 51, 12},
    DialogControl{kNoControlId, Label, "Left Controller", 266, 151, 56, 8},
    DialogControl{Id(ImportControl::ExistingLeft), Edit, "", 324, 149, 57, 12},
    DialogControl{kNoControlId, Label, "Right Controller", 387, 151, 56, 8},
    DialogControl{Id(ImportControl::ExistingRight), Edit, "", 445, 149, 51, 12},
    DialogControl{kNoControlId, Label, "Display Format", 266, 165, 56, 8},
    DialogControl{Id(ImportControl::ExistingFormat), Edit, "", 324, 163, 57, 12},
    DialogControl{kNoControlId, Label, "HmoveBlanks", 387, 165, 56, 8},
    DialogControl{Id(ImportControl::ExistingHmoveBlanks), Edit, "", 445, 163, 51, 12},
    DialogControl{kNoControlId, Label, "X-Start", 266, 179, 56, 8},
    DialogControl{Id(ImportControl::ExistingXStart), Edit, "", 324, 177, 57, 12},
    DialogControl{kNoControlId, Label, "Y-Start", 387, 179, 56, 8},
    DialogControl{Id(ImportControl::ExistingYStart), Edit, "", 445, 177, 51, 12},
    DialogControl{kNoControlId, Label, "Width", 266, 193, 56, 8},
    DialogControl{Id(ImportControl::ExistingWidth), Edit, "", 324, 191, 57, 12},
    DialogControl{kNoControlId, Label, "Height", 387, 193, 56, 8},
    DialogControl{Id(ImportControl::ExistingHeight), Edit, "", 445, 191, 51, 12},
    DialogControl{kNoControlId, Label, "FrameRate", 266, 207, 56, 8},
    DialogControl{Id(ImportControl::ExistingFrameRate), Edit, "", 324, 205, 172, 12},
    DialogControl{Id(ImportControl::ChooseFound), PushButton, "Choose Found Entry", 7, 249, 246, 14},
    DialogControl{Id(ImportControl::AlwaysChooseFound), PushButton, "Always Choose Found Entry", 7, 265, 246,
                  14},
    DialogControl{Id(ImportControl::KeepExisting), PushButton, "Keep Existing Entry", 260, 249, 242, 14},
    DialogControl{Id(ImportControl::AlwaysKeepExisting), PushButton, "Always Keep Existing Entry", 260, 265,
                  242, 14},
    DialogControl{Id(ImportControl::Cancel), PushButton, "Cancel", 7, 282, 50, 14},
    DialogControl{Id(ImportControl::StatusLine), ReadOnlyEdit, "", 62, 282, 385, 14},
    DialogControl{Id(ImportControl::Ok), DefaultPushButton, "OK", 452, 282, 50, 14},
};

// The size is the one the anchors measure growth from, so changing it without moving the controls
// shifts where they end up. At 388 by 184 the tab host leaves a margin of 2 on the right and the
// indicators end exactly at the bottom, 168 + 16.
const DialogTemplate kMain{
    ResourceIds::kMainDialog, "Morravine Tessaland", 388, 184, kFont, kPointSize, kMainControls};
const DialogTemplate kAbout{
    ResourceIds::kAboutDialog, "Info about Morravine Tessaland", 202, 68, kFont, kPointSize, kAboutControls};
// This dialog has its own font and size, so its coordinates are not comparable with those of the
// other tables. MS Shell Dlg is a logical name that Windows maps to an actual face.
const DialogTemplate kImport{
    ResourceIds::kImportDialog, "Import .PRO File", 509, 303, "MS Shell Dlg", 8, kImportControls};
// The four page templates have no caption and stay within 384 by 166, the size kMain gives its tab
// host. A page with a larger table would not fit into that area at the window's starting size.
const DialogTemplate kRom{ResourceIds::kRomPage, "", 373, 157, kFont, kPointSize, kRomControls};
// Fields that share a row split the growth at common percentages, so their gaps last. At 100 units
// wider, the name's right edge moves from 225 to 275, the Manufacturer label from 228 to 278, and
// its field from 273 to 369 becomes 323 to 469. The row below splits at 50 and 75 percent in the
// same way. The note grows both ways, while the combo boxes beside it only move right. In the
// hidden lines the 0 before true fills the bitmap's place, because the values are given by
// position.
const DialogTemplate kRomInfo{ResourceIds::kRomInfoPage, "", 376, 136, kFont, kPointSize, kRomInfoControls};
// The lowest row of its table ends at 142, which leaves 5 units below it; as that row is anchored
// to the bottom, this margin stays the same at any larger height.
const DialogTemplate kMulticart{ResourceIds::kMulticartPage, "", 376, 147, kFont, kPointSize,
                                kMulticartControls};
const DialogTemplate kLibrary{ResourceIds::kLibraryPage, "", 376, 147, kFont, kPointSize, kLibraryControls};

} // namespace

// Returns the same constant object on each call, and so do the functions below. It lives as long
// as the program, so a caller may keep the reference, and nobody can alter a layout through it.
const DialogTemplate& MainWindow() {
    return kMain;
}
const DialogTemplate& AboutDialog() {
    return kAbout;
}
const DialogTemplate& RomPage() {
    return kRom;
}
const DialogTemplate& RomInfoPage() {
    return kRomInfo;
}
const DialogTemplate& ImportDialog() {
    return kImport;
}
const DialogTemplate& MulticartPage() {
    return kMulticart;
}
const DialogTemplate& LibraryPage() {
    return kLibrary;
}

} // namespace DialogTables
