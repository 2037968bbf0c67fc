// Admission of ROM files by size and database type, and the three ways files reach the table.
#include "multicart/AddRomFiles.h"
#include "multicart/AdmitRom.h"
#include "multicart/MulticartRig.h"

#include "catalogue/RomFingerprint.h"
#include "platform/ProcessPaths.h"
#include "support/FakeProgressSink.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

// Checks which ROM files a multicart type takes and how they reach the table's rows: one file
// chosen for a given row, several dropped files, or a whole folder. AdmitRom gives a verdict from
// the file's size and the type its database record names. PlaceChosenRom shows a refusal in the
// message box, while AddDroppedFiles and BulkLoadFolder collect refusals in the text they return.
// The fixture takes selection, database, messages and folder from MulticartRig, and OpenDatabase
// must run before a test stores or looks up records.
class Admission : public ::testing::Test, public MulticartRig {
protected:
    void SetUp() override { OpenDatabase(); }

    // The running number goes into both the name and the content. Were two files of one size equal
    // in content, they would share a fingerprint, and a type stored for one would apply to the
    // other as well.
    std::string RomOfType(std::size_t size, const std::string& type) {
        ++m_files;
        const std::string path = Rom("rom" + std::to_string(m_files) + ".bin", size, std::uint8_t(m_files));
        // Without a type no record is stored, so the size alone decides on this file.
        if (!type.empty()) {
            const std::array columns{ColumnValue{RomColumn::Name, "game"},
                                     ColumnValue{RomColumn::Type, type}};
            // The file must already be written here, as the record is stored under the fingerprint
            // of its content.
            database.Store(FingerprintFile(path), columns);
        }
        return path;
    }

private:
    int m_files = 0;
};

TEST_F(Admission, BySizeStrictAndNotStrictAndByDatabaseType) {
    struct Case {
        int type;
        std::size_t size;
        std::string databaseType;
        bool strict;
        AdmissionVerdict verdict;
    };
    using enum AdmissionVerdict;
    // Not strict, type 0 takes sizes from 1 to 4096 bytes, so 3000 passes and 4097 does not;
    // strict, 3000 is refused and 1024 passes. Type 1 refuses 3000 even when not strict. The
    // WrongMode cases have sizes their multicart type would take, which shows that the database's
    // type overrules a fitting size.
    const std::vector<Case> cases{
        {0, 3000, "", false, Admitted},    {0, 3000, "", true, WrongSize},
        {0, 1, "", false, Admitted},       {0, 4096, "", true, Admitted},
        {0, 8192, "", false, WrongSize},   {0, 4097, "", false, WrongSize},
        {1, 2048, "", false, Admitted},    {1, 16384, "", false, WrongSize},
        {1, 8192, "", true, Admitted},     {1, 3000, "", false, WrongSize},
        {1, 1024, "", true, Admitted},     {2, 16384, "", true, Admitted},
        {2, 8192, "", false, WrongSize},   {3, 32768, "", false, Admitted},
        {3, 16384, "", true, WrongSize},   {1, 8192, "F8SC", false, WrongMode},
        {1, 8192, "F8", true, Admitted},   {0, 4096, "F8", false, WrongMode},
        {0, 4096, "4K", true, Admitted},   {0, 2048, "2K", true, Admitted},
        {0, 1024, "1K", true, Admitted},   {1, 4096, "f8", false, WrongMode},
        {2, 16384, "F6", false, Admitted}, {2, 16384, "F8", false, WrongMode},
        {3, 32768, "F4", true, Admitted},  {0, 4096, "MC", false, WrongMode},
        {1, 2048, "E0", false, WrongMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.size) + " " + c.databaseType);
        const RomAdmission admission = AdmitRom(RomOfType(c.size, c.databaseType), c.strict,
                                                *MulticartTypeAt(c.type), database, messages);
        EXPECT_EQ(admission.verdict, c.verdict);
        if (c.verdict == AdmissionVerdict::WrongMode) {
            // The type is reported as the database spells it, "f8" included, so a caller can name
            // it in a message.
            EXPECT_EQ(admission.databaseType, c.databaseType);
        }
    }
    // AdmitRom is handed the message box but must stay silent over a refusal; telling the user is
    // left to its callers.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(Admission, ChosenRomReplacesTheRowOrShowsWhyNot) {
    struct Case {
        int type;
        std::size_t size;
        std::string databaseType;
        std::string message; // empty: placed
    };
    const std::vector<Case> cases{
        {0, 3000, "", ""},
        {0, 8192, "", "Error.|Rom Images > 4K can not be selected into a multicart of type 1K/2K/4K."},
        {1, 16384, "", "Error.|F8 multicarts can only hold 1K/2K/4K or 8K(F8) ROMs."},
        {2, 8192, "", "Error.|F6 multicarts can only hold 1K/2K/4K or 16K(F6) ROMs."},
        {3, 8192, "", "Error.|F4 multicarts can only hold 1K/2K/4K or 32K(F4) ROMs."},
        {1, 8192, "F8SC", "Error.|ROMs of type F8SC can not be added to this multicart !"},
        {0, 4096, "F8", "Error.|ROMs of type F8 can not be added to this multicart !"},
    };
    for (const Case& c : cases) {
        selection.SelectType(c.type);
        selection.RebuildEntryTable();
        // Row 2 is filled first, so that a refusal can be seen to leave the old entry and a
        // success to replace it.
        selection.SetEntry(2, "BEFORE", "before.bin");
        const std::string path = RomOfType(c.size, c.databaseType);
        // The return value is true exactly when the file was placed. The first case, 3000 bytes,
        // shows that the size is not checked strictly here.
        EXPECT_EQ(PlaceChosenRom(selection, 2, path, database, messages), c.message.empty());
        EXPECT_EQ(NewMessages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(selection.Entry(2).filePath, c.message.empty() ? path : "before.bin");
    }
    // A box of its own takes whatever the change of type shows, which keeps it out of the messages
    // compared below.
    FakeMessageBox answers;
    selection.ChangeMulticartType(kNoMulticartType, answers);
    // The file itself would fit type 0; the missing multicart type is what refuses it.
    EXPECT_FALSE(PlaceChosenRom(selection, 1, RomOfType(4096, ""), database, messages));
    EXPECT_EQ(NewMessages(), (std::vector<std::string>{"Error.|Please select a multicart type !"}));
}

TEST_F(Admission, DroppedFilesFillFreeRowsAndCountRefusals) {
    // Rows 1, 2, 3 and 5 are taken, so a search from row 2 finds 4, 6 and 7 for the three files
    // that pass.
    selection.SetEntry(1, "", "used1");
    selection.SetEntry(2, "", "used2");
    selection.SetEntry(3, "", "used3");
    selection.SetEntry(5, "X", "used5");
    // A braced list is evaluated from left to right, so RomOfType numbers these files 1 to 5 in
    // order, passing over the empty and the missing one. The last is therefore rom5.bin, whose
    // menu name is checked below.
    std::vector<std::string> paths{RomOfType(4096, ""), RomOfType(8192, ""),     RomOfType(2048, ""),
                                   Rom("empty.bin", 0), dir.File("missing.bin"), RomOfType(4096, "E0"),
                                   RomOfType(1024, "")};
    // Every file not added is named: refused ones by their reason, the empty and the missing one too.
    auto name = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    EXPECT_EQ(AddDroppedFiles(selection, paths, 2, database, messages).text,
              "Could not add 1 File(s) with a wrong file size (" + name(paths[1]) +
                  ") and 1 File(s) with a wrong bankswitching mode (" + name(paths[5]) +
                  "). Could not read 2 empty or unreadable File(s) (empty.bin and missing.bin).");
    EXPECT_EQ(selection.Entry(4).filePath, paths[0]);
    EXPECT_EQ(selection.Entry(6).filePath, paths[2]);
    EXPECT_EQ(selection.Entry(7).filePath, paths[6]);
    EXPECT_EQ(selection.Entry(7).menuName, "ROM5");
    EXPECT_EQ(selection.FindFreeRow(1), 8);

    // Only the last row free: the first file takes it, the others are named as finding no row.
    for (int row = 1; row < 127; ++row)
        selection.SetEntry(row, "", "used");
    // Row 127 is the last row, and the loop stopped at 126.
    selection.ClearEntry(127);
    std::vector<std::string> many;
    for (int i = 0; i < 8; ++i)
        many.push_back(RomOfType(4096, ""));
    const AddedRomFiles added = AddDroppedFiles(selection, many, 1, database, messages);
    EXPECT_EQ(selection.Entry(127).filePath, many[0]);
    EXPECT_EQ(added.added, 1);
    // The structure lists all seven files that found no row, whereas the text names five and
    // counts the other two.
    EXPECT_EQ(added.withoutRow, std::vector<std::string>(many.begin() + 1, many.end()));
    EXPECT_EQ(added.text, "No free row for 7 files: " + name(many[1]) + ", " + name(many[2]) + ", " +
                              name(many[3]) + ", " + name(many[4]) + ", " + name(many[5]) + " and 2 more.");

    // A fresh selection of type 3 meets one refusal at a time, which checks the sentences without
    // an "and" part.
    MulticartSelection small;
    small.SelectType(3);
    small.RebuildEntryTable();
    const std::string wrongSize = RomOfType(8192, "");
    EXPECT_EQ(AddDroppedFiles(small, std::vector<std::string>{wrongSize}, 1, database, messages).text,
              "Could not add 1 File(s) with a wrong file size (" + name(wrongSize) + ").");
    // 32768 bytes fit this type, so the refusal comes from F4SC alone.
    const std::string wrongMode = RomOfType(32768, "F4SC");
    EXPECT_EQ(AddDroppedFiles(small, std::vector<std::string>{wrongMode}, 1, database, messages).text,
              "Could not add 1 File(s) with a wrong bankswitching mode (" + name(wrongMode) + ").");
    EXPECT_EQ(
        AddDroppedFiles(small, std::vector<std::string>{RomOfType(4096, "")}, 1, database, messages).text,
        "All files were added without errors.");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(Admission, BulkLoadTakesWhatFitsAndSkipsFolders) {
    const std::filesystem::path folder = dir.Path() / "roms";
    // The subfolder must be neither loaded nor reported as unreadable.
    std::filesystem::create_directories(folder / "sub");
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        WriteFile((folder / name).string(), RomBytes(4096, std::uint8_t(name[0])));
    // At 65536 bytes this exceeds the slot and has to be named in the result, while the other
    // three still load.
    WriteFile((folder / "big.bin").string(), RomBytes(65536, 1));
    FakeProgressSink progress;
    EXPECT_EQ(BulkLoadFolder(selection, folder.string(), database, messages, progress).text,
              "Could not load 1 File(s) with a wrong file size (big.bin).");
    EXPECT_EQ(selection.UsedRowCount(), 3);
    EXPECT_TRUE(progress.Text().starts_with("Adding Rom: " + folder.string() + ProcessPaths::PathSeparator()))
        << progress.Text();
    EXPECT_TRUE(messages.Shown().empty());
}

// A folder loads in natural name order; loading it again adds nothing and says which files the
// grid holds already; past the last free row the files are named.
TEST_F(Admission, BulkLoadGoesInNaturalOrderAndNamesWhatItDidNotAdd) {
    const std::filesystem::path folder = dir.Path() / "series";
    std::filesystem::create_directories(folder);
    // The sixth character is the seed, so GAME-1 and GAME-10 both get '1' and hold the same bytes.
    // Both still load, so equal content does not make a file count as already in the grid.
    for (const char* name : {"GAME-10.bin", "game-2.bin", "GAME-1.bin", "Game-02b.bin"})
        WriteFile((folder / name).string(), RomBytes(4096, std::uint8_t(name[5])));
    FakeProgressSink progress;
    EXPECT_EQ(BulkLoadFolder(selection, folder.string(), database, messages, progress).text,
              "Bulk load completed without errors.");
    std::vector<std::string> order;
    for (int row = 1; row <= 4; ++row)
        order.push_back(std::filesystem::path(selection.Entry(row).filePath).filename().string());
    // Plain text order would put 10 before 2. "2" and "02b" have the same value, so what follows
    // the number decides.
    EXPECT_EQ(order, (std::vector<std::string>{"GAME-1.bin", "game-2.bin", "Game-02b.bin", "GAME-10.bin"}));

    EXPECT_EQ(BulkLoadFolder(selection, folder.string(), database, messages, progress).text,
              "Already in the grid: GAME-1.bin, game-2.bin, Game-02b.bin and GAME-10.bin.");
    EXPECT_EQ(selection.UsedRowCount(), 4);

    // A type 3 table has 15 rows. With 13 taken, GAME-1 and game-2 fit, and the other two are
    // named in natural order.
    MulticartSelection f4;
    f4.SelectType(3);
    f4.RebuildEntryTable();
    for (int row = 1; row <= 13; ++row)
        f4.SetEntry(row, "", "used" + std::to_string(row));
    EXPECT_EQ(BulkLoadFolder(f4, folder.string(), database, messages, progress).text,
              "No free row for 2 files: Game-02b.bin and GAME-10.bin.");
}

TEST(NaturalNameLess, OrdersNumbersByValueAndLettersWithoutCase) {
    std::vector<std::string> names{"b10", "B2", "a", "b02x", "b1", "A1", "b"};
    std::sort(names.begin(), names.end(), NaturalNameLess);
    // 2 and 02 compare as equal numbers, so "b02x" follows "B2" only because it goes on. A name
    // that is the beginning of another comes first, as "b" before "b1".
    EXPECT_EQ(names, (std::vector<std::string>{"a", "A1", "b", "b1", "B2", "b02x", "b10"}));
}

} // namespace
