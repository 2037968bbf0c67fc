// Identification of ROM files against a real database file: record, scheme choice and order of steps.
#include "catalogue/IdentifyRom.h"
#include "catalogue/RomChoiceView.h"
#include "catalogue/RomFingerprint.h"
#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "platform/FileError.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

/// Both pages in one fake that logs every call, in order.
class FakePages : public RomChoiceView, public RomInfoView {
public:
    void SetRomPath(const std::string& path) override { log.push_back("path " + path); }
    void SetRomSizeText(const std::string& text) override { log.push_back("size " + text); }
    // Logs the record's Type as it stands at the moment of selection. That one line proves the
    // order: "scheme 6 type F6SC" can only appear if the record was filled before the scheme was
    // chosen.
    void SelectScheme(int position) override {
        log.push_back("scheme " + std::to_string(position) + " type " + record[RomColumn::Type]);
        selected = position;
    }
    int SelectedScheme() const override { return selected; }
    void Refresh() override { log.push_back("refresh"); }
    // Hands out a reference, so identification writes straight into the record that the tests
    // inspect. The access is not logged.
    RomRecord& CurrentRecord() override { return record; }

    std::vector<std::string> log;
    RomRecord record;
    int selected = -1;
};

/// A database, the two pages, and the state identification keeps between files.
class Identification {
public:
    // Creates the database file but does not open it. Tests call Open themselves, after they have
    // stored rows or removed the file.
    Identification() : databasePath(dir.File("vcsbase.mdb")) { RomDatabase::Create(databasePath); }

    void Open() { database.Open(databasePath, messages); }

    std::string RomFile(const std::string& name, std::size_t size, char fill = 'r') {
        const std::string path = dir.File(name);
        WriteFile(path, std::string(size, fill));
        return path;
    }

    // Clears the log first, so that it holds the calls of this identification alone. The one fake
    // is passed twice, once for each view, which puts the calls to both pages into a single
    // sequence.
    SchemeChoice Identify(const std::string& path) {
        pages.log.clear();
        IdentificationContext context{database,           pages,         pages,       messages,
                                      lastDownloadedPath, currentScheme, detectScheme};
        return IdentifyRom(path, context);
    }

    // Declared first because the initializer of databasePath calls it; it is also destroyed last,
    // after the database object that uses a file in it.
    TempDir dir;
    std::string databasePath;
    FakeMessageBox messages;
    RomDatabase database;
    FakePages pages;
    std::string lastDownloadedPath;
    int currentScheme = -1;
    // Off: the order without detection; the detection tests turn it on.
    bool detectScheme = false;
};

// Gives each column a text of its own, such as "old Name", so a field that was kept can be told
// from one that was cleared or overwritten.
RomRecord FilledRecord() {
    RomRecord record;
    for (RomColumn column : AllRomColumns())
        record[column] = "old " + std::string(ColumnName(column));
    return record;
}

TEST(IdentifyRom, ShowsPathAndSizeThenFillsTheRecordThenChoosesTheScheme) {
    Identification id;
    const std::string rom = id.RomFile("game.bin", 8192);
    const std::string fingerprint = FingerprintFile(rom);
    {
        // The writer has its own message box, so nothing it reports can reach the final check on
        // id.messages, and the scope ends its life before id.Open.
        FakeMessageBox messages;
        RomDatabase writer;
        writer.Open(id.databasePath, messages);
        writer.Store(fingerprint, std::vector<ColumnValue>{{RomColumn::Name, "Garden Maze"},
                                                           {RomColumn::Type, "F6SC"},
                                                           {RomColumn::Note, "two\nlines"}});
    }
    id.Open();
    id.pages.record = FilledRecord();
    id.Identify(rom);

    // The size of 8192 bytes alone would give position 2; position 6 shows that the stored Type
    // F6SC went first.
    EXPECT_EQ(id.pages.log, (std::vector<std::string>{"path " + rom, "size 8192 Bytes.", "scheme 6 type F6SC",
                                                      "refresh", "refresh"}));
    // Starts from an empty record: columns without a stored value must end up empty, not keep
    // their "old" text.
    RomRecord expected;
    expected[RomColumn::MD5] = fingerprint;
    expected[RomColumn::Name] = "Garden Maze";
    expected[RomColumn::Type] = "F6SC";
    expected[RomColumn::Note] = "two\nlines";
    EXPECT_EQ(id.pages.record, expected);
    EXPECT_EQ(id.currentScheme, 6);
    EXPECT_TRUE(id.messages.Shown().empty());
}

// The scheme comes from the database's Type, then the remembered position of the file last
// downloaded (spelled exactly alike), then the size.
TEST(IdentifyRom, ChoosesTheSchemeByTypeThenRememberedPositionThenSize) {
    struct Case {
        std::string name;
        std::size_t size;
        std::string storedType; ///< none stored when empty
        int rowsInDatabase;
        bool lastDownloaded;
        bool lastDownloadedInOtherCase;
        int rememberedPosition;
        int expectedPosition;
    };
    // The first row remembers position 13, but the file is not the one last downloaded, so 8192
    // bytes decide and give 2. With the same path the result is 13, and with a remembered -1 it
    // falls back to 2. A stored but unknown type does not fall through to the size: "XYZ" at 8192
    // bytes gives 0.
    const std::vector<Case> cases = {
        {"8K file not in the database", 8192, "", 0, false, false, 13, 2},
        {"16K file", 16384, "", 0, false, false, -1, 5},
        {"32K file", 32768, "", 0, false, false, -1, 8},
        {"12K file without type", 12288, "", 0, false, false, -1, 0},
        {"file last downloaded", 8192, "", 0, true, false, 13, 13},
        {"file last downloaded, no position known", 8192, "", 0, true, false, -1, 2},
        {"same file, path in other letter case", 8192, "", 0, false, true, 13, 2},
        {"type FASC", 4096, "FASC", 1, true, false, 13, 14},
        {"type 2K", 8192, "2K", 1, false, false, -1, 0},
        {"type 1K", 8192, "1K", 1, false, false, -1, 0},
        {"type in lower case", 8192, "f8", 1, false, false, -1, 0},
        {"type naming no scheme", 8192, "XYZ", 1, false, false, -1, 0},
        {"two rows with a type", 16384, "F4", 2, false, false, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Identification id;
        const std::string rom = id.RomFile("Rom.bin", c.size);
        if (!c.storedType.empty()) {
            FakeMessageBox messages;
            RomDatabase writer;
            writer.Open(id.databasePath, messages);
            for (int i = 0; i < c.rowsInDatabase; ++i) {
                // Rows are added one at a time through the row set, so that the same MD5 can be
                // present twice.
                RowSet rows = writer.OpenAllRows();
                rows.BeginAdd();
                rows.SetColumn(RomColumn::MD5, FingerprintFile(rom));
                rows.SetColumn(RomColumn::Type, c.storedType);
                rows.Commit();
            }
        }
        id.Open();
        id.pages.record = FilledRecord();
        id.currentScheme = c.rememberedPosition;
        if (c.lastDownloaded)
            id.lastDownloadedPath = rom;
        // This path differs from "Rom.bin" in letter case alone, which is enough for the
        // remembered position to be passed over.
        if (c.lastDownloadedInOtherCase)
            id.lastDownloadedPath = id.dir.File("ROM.BIN");
        id.Identify(rom);

        EXPECT_EQ(id.currentScheme, c.expectedPosition);
        // Has to stop the test on failure, since the next check indexes the log.
        ASSERT_EQ(id.pages.log.size(), 5u);
        // A Type counts only when exactly one row matches. Two rows with F4 leave the field empty,
        // and the 16384 bytes then choose position 5 instead of F4's 8.
        const std::string expectedType = c.rowsInDatabase == 1 ? c.storedType : "";
        EXPECT_EQ(id.pages.log[2], "scheme " + std::to_string(c.expectedPosition) + " type " + expectedType);
        // MD5 is left out because it receives the new fingerprint; all the other columns must have
        // lost their "old" text, even when no row was found.
        for (RomColumn column : RomColumnsWithoutMd5())
            EXPECT_EQ(id.pages.record[column], column == RomColumn::Type ? expectedType : "")
                << ColumnName(column);
    }
}

// Without a database the record keeps its fields (a Type chosen by hand included) and only MD5 changes.
// With detection on, the content speaks where the size spoke: after Type and the remembered position.
TEST(IdentifyRom, DetectionComesAfterTypeAndRememberedPositionAndBeforeTheSize) {
    // An 8 KiB Parker Brothers image: two slice hotspots accessed, no F8 hotspot.
    std::vector<std::uint8_t> e0(8192, 0xEA);
    e0[0] = e0[4096] = 0x78;
    // Each sequence is a 6502 absolute load: opcode 0xAD, then the address with its low byte
    // first, so E0 1F stands for $1FE0.
    const std::vector<std::uint8_t> lda1FE0{0xAD, 0xE0, 0x1F}, lda1FF2{0xAD, 0xF2, 0x1F};
    std::copy(lda1FE0.begin(), lda1FE0.end(), e0.begin() + 0x100);
    std::copy(lda1FF2.begin(), lda1FF2.end(), e0.begin() + 0x900);
    std::vector<std::uint8_t> plain12K(12288, 0xEA);
    plain12K[0] = plain12K[4096] = plain12K[8192] = 0x78;
    // Takes the first two 4 KiB parts of the 12K image, so it has the same 0x78 starts as the E0
    // image but none of the hotspot accesses. Detection finds nothing in it and the size decides.
    std::vector<std::uint8_t> plain8K(plain12K.begin(), plain12K.begin() + 8192);

    struct Case {
        std::string name;
        std::vector<std::uint8_t> image;
        bool detect;
        std::string storedType;
        bool lastDownloaded;
        int expectedPosition;
        SchemeChoice expectedChoice;
    };
    // The position alone does not tell which rule won: the E0 image ends at 2 both with detection
    // off and with a stored F8. The expected choice separates the two, Size in one case and Type
    // in the other.
    const std::vector<Case> cases = {
        {"E0 image, detection on", e0, true, "", false, 18, SchemeChoice::Detected},
        {"E0 image, detection off", e0, false, "", false, 2, SchemeChoice::Size},
        {"E0 image with Type F8", e0, true, "F8", false, 2, SchemeChoice::Type},
        {"E0 image last downloaded as 3F", e0, true, "", true, 12, SchemeChoice::LastDownloaded},
        {"12K image, detection on", plain12K, true, "", false, 14, SchemeChoice::Detected},
        {"12K image, detection off", plain12K, false, "", false, 0, SchemeChoice::Size},
        {"plain 8K image, detection on", plain8K, true, "", false, 2, SchemeChoice::Size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Identification id;
        const std::string rom = id.dir.File("game.bin");
        WriteFile(rom, c.image);
        id.Open();
        if (!c.storedType.empty())
            id.database.Store(FingerprintFile(rom),
                              std::vector<ColumnValue>{{RomColumn::Type, c.storedType}});
        id.detectScheme = c.detect;
        // Set in every case, though it may count only when the path matches too. A 12 in any other
        // row would mean that the remembered position was used for the wrong file.
        id.currentScheme = 12;
        if (c.lastDownloaded)
            id.lastDownloadedPath = rom;

        EXPECT_EQ(id.Identify(rom), c.expectedChoice);
        EXPECT_EQ(id.currentScheme, c.expectedPosition);
        EXPECT_EQ(id.pages.log[2], "scheme " + std::to_string(c.expectedPosition) + " type " + c.storedType);
    }
    EXPECT_EQ(SchemeDetectedText(18), "Bankswitching detected: E0");
}

TEST(IdentifyRom, WithoutDatabaseKeepsTheRecord) {
    Identification id;
    // The constructor has already created the file, so it must go before Open for the database to
    // be unavailable.
    std::filesystem::remove(id.databasePath);
    id.Open();
    ASSERT_FALSE(id.database.DatabaseAvailable());
    // Counted after Open, which may report the missing file itself; the last check then shows that
    // Identify added no message.
    const std::size_t openMessages = id.messages.Shown().size();

    const std::string second = id.RomFile("second.bin", 8192, 's');
    id.pages.record = FilledRecord();
    id.pages.record[RomColumn::Type] = "F6";
    // 8192 bytes would give position 2. The expected 5 agrees with both the Type F6 in the kept
    // record and the position set here.
    id.currentScheme = 5;
    id.Identify(second);

    RomRecord expected = FilledRecord();
    expected[RomColumn::Type] = "F6";
    expected[RomColumn::MD5] = FingerprintFile(second);
    EXPECT_EQ(id.pages.record, expected);
    EXPECT_EQ(id.currentScheme, 5);
    EXPECT_EQ(id.pages.log[2], "scheme 5 type F6");
    EXPECT_EQ(id.messages.Shown().size(), openMessages);
}

// Even without a path both refreshes happen, but no path or size is shown and neither record nor
// scheme changes.
TEST(IdentifyRom, EmptyPathOnlyRefreshes) {
    Identification id;
    id.Open();
    id.pages.record = FilledRecord();
    id.currentScheme = 7;
    id.Identify("");
    EXPECT_EQ(id.pages.log, (std::vector<std::string>{"refresh", "refresh"}));
    EXPECT_EQ(id.pages.record, FilledRecord());
    EXPECT_EQ(id.currentScheme, 7);
}

// The file error leaves after path and size are shown: no record change, no scheme, no refresh.
TEST(IdentifyRom, UnreadableFileStopsAfterPathAndSize) {
    Identification id;
    id.Open();
    id.pages.record = FilledRecord();
    id.currentScheme = 7;
    // Only a path is made here, no file. Asking for its size does not throw, as the log shows "0
    // Bytes."; the error comes in a later step.
    const std::string missing = id.dir.File("missing.bin");
    EXPECT_THROW(id.Identify(missing), FileError);
    EXPECT_EQ(id.pages.log, (std::vector<std::string>{"path " + missing, "size 0 Bytes."}));
    EXPECT_EQ(id.pages.record, FilledRecord());
    EXPECT_EQ(id.currentScheme, 7);
}

// A lookup the store fails: reported with the store's text, the scheme stays as it was.
TEST(IdentifyRom, DatabaseErrorIsReportedAndLeavesTheScheme) {
    Identification id;
    const std::string rom = id.RomFile("game.bin", 8192);
    {
        FakeMessageBox messages;
        RomDatabase writer;
        writer.Open(id.databasePath, messages);
        writer.Store(FingerprintFile(rom), std::vector<ColumnValue>{{RomColumn::Type, "F8"}});
    }
    id.Open();
    // Makes sure that the single message counted below comes from the lookup and not from opening
    // the database.
    ASSERT_TRUE(id.messages.Shown().empty());
    // Overwrite every page after the schema page behind the open database's back: the next read
    // of the table or its index meets a malformed page.
    {
        std::FILE* file = std::fopen(id.databasePath.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        // Skips the first 4096 bytes and overwrites the next 12288, which is up to offset 16383.
        std::fseek(file, 4096, SEEK_SET);
        const std::string garbage(4096 * 3, '\xA5');
        std::fwrite(garbage.data(), 1, garbage.size(), file);
        // Closing flushes the buffered bytes, so the damage is in the file before Identify reads
        // it.
        std::fclose(file);
    }
    id.pages.record = FilledRecord();
    // Both the stored F8 and the size would give 2, so a 9 that survives shows that no scheme was
    // chosen.
    id.currentScheme = 9;
    id.Identify(rom);

    ASSERT_EQ(id.messages.Shown().size(), 1u);
    EXPECT_EQ(id.messages.Shown()[0].caption, "Info.");
    EXPECT_EQ(id.messages.Shown()[0].icon, MessageIcon::Information);
    EXPECT_NE(id.messages.Shown()[0].text.find("malformed"), std::string::npos)
        << id.messages.Shown()[0].text;
    EXPECT_EQ(id.pages.log,
              (std::vector<std::string>{"path " + rom, "size 8192 Bytes.", "refresh", "refresh"}));
    EXPECT_EQ(id.currentScheme, 9);
    // The new MD5 is in the record although the lookup failed, while Name keeps its old text: the
    // fingerprint is set independently of the row's fields.
    EXPECT_EQ(id.pages.record[RomColumn::MD5], FingerprintFile(rom));
    EXPECT_EQ(id.pages.record[RomColumn::Name], "old Name");
}

} // namespace
