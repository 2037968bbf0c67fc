// Writing the current record back to a real database file: the Save button, the download's first step
// and the user's scheme change.
#include "catalogue/RomChoiceView.h"
#include "catalogue/StoreChosenScheme.h"
#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "database/SqliteConnection.h"
#include "database/WriteBackPages.h"
#include "database/WriteInfoToDatabase.h"
#include "support/FakeMessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kFingerprint = "0123456789ABCDEF0123456789ABCDEF";

/// The pages: what the controls show is copied into the record when the pages are read.
/// The ROM page's scheme list; the ROM page shows no field of the record.
class FakeSchemeList : public RomChoiceView {
public:
    void SetRomPath(const std::string&) override {}
    void SetRomSizeText(const std::string&) override {}
    void SelectScheme(int) override {}
    int SelectedScheme() const override { return selected; }
    void Refresh() override {}

    int selected = -1;
};

class FakePages : public WriteBackPages, public RomInfoView {
public:
    void ReadPages() override {
        log.push_back("read pages");
        record = controls;
    }
    RomRecord& CurrentRecord() override { return record; }
    void ShowStored(const std::string& text) override { log.push_back("status " + text); }

    void Refresh() override {
        log.push_back("refresh");
        controls = record;
    }

    RomRecord controls;
    RomRecord record;
    FakeSchemeList romPage;
    std::vector<std::string> log;
};

RomRecord RecordWithEveryField(const std::string& prefix) {
    RomRecord record;
    for (RomColumn column : AllRomColumns())
        record[column] = prefix + std::string(ColumnName(column));
    record[RomColumn::MD5] = kFingerprint;
    return record;
}

/// A database file, open writable unless it is missing (then it is not available and so read-only).
class WriteBack {
public:
    /// prepare: runs on the new file before the database opens it.
    explicit WriteBack(bool databaseFile = true, const std::function<void(const std::string&)>& prepare = {})
        : path(dir.File("vcsbase.mdb")) {
        if (databaseFile)
            RomDatabase::Create(path);
        if (prepare)
            prepare(path);
        messages.AnswerNext(MessageAnswer::Yes); // go on without the database
        database.Open(path, messages);
        openMessages = messages.Shown().size();
    }

    std::vector<std::string> Row(const std::string& fingerprint) {
        const auto values = database.Lookup(fingerprint, AllRomColumns());
        return values ? *values : std::vector<std::string>{};
    }
    std::vector<UserMessage> NewMessages() const {
        return {messages.Shown().begin() + std::ptrdiff_t(openMessages), messages.Shown().end()};
    }
    void Choose(int position) {
        pages.romPage.selected = position;
        SchemeChoiceContext context{database, pages.romPage, pages, pages, messages, currentScheme};
        StoreChosenScheme(context);
    }

    TempDir dir;
    std::string path;
    FakeMessageBox messages;
    std::size_t openMessages = 0;
    RomDatabase database;
    FakePages pages;
    int currentScheme = -1;
};

std::vector<std::string> Texts(const RomRecord& record) {
    return {record.fields.begin(), record.fields.end()};
}

TEST(WriteInfoToDatabase, ReadsThePagesThenStoresEveryFieldAndSaysSo) {
    WriteBack wb;
    wb.pages.controls = RecordWithEveryField("typed ");
    EXPECT_TRUE(WriteInfoToDatabase(wb.database, wb.pages, wb.messages));
    EXPECT_EQ(wb.pages.log, (std::vector<std::string>{"read pages", "status Data stored."}));
    EXPECT_EQ(wb.Row(kFingerprint), Texts(wb.pages.controls));
    EXPECT_TRUE(wb.NewMessages().empty());

    // Every field empty but MD5: the row's columns become empty texts, in the same single row.
    RomRecord empty;
    empty[RomColumn::MD5] = kFingerprint;
    wb.pages.controls = empty;
    EXPECT_TRUE(WriteInfoToDatabase(wb.database, wb.pages, wb.messages));
    EXPECT_EQ(wb.Row(kFingerprint), Texts(empty));
    EXPECT_EQ(wb.database.OpenRowsOf(kFingerprint).Count(), 1);
}

TEST(WriteInfoToDatabase, BeforeAnyIdentificationStoresARowWithoutFingerprintThatLaterSavesEdit) {
    WriteBack wb;
    wb.pages.controls[RomColumn::Name] = "first";
    WriteInfoToDatabase(wb.database, wb.pages, wb.messages);
    wb.pages.controls[RomColumn::Name] = "second";
    WriteInfoToDatabase(wb.database, wb.pages, wb.messages);
    EXPECT_EQ(wb.database.OpenRowsOf("").Count(), 1);
    EXPECT_EQ(wb.Row("")[std::size_t(RomColumn::Name)], "second");
}

TEST(WriteInfoToDatabase, ReadOnlyRefusesWithItsMessageAndReadsNothing) {
    WriteBack wb(false);
    ASSERT_TRUE(wb.database.DatabaseReadOnly());
    wb.pages.controls = RecordWithEveryField("typed ");
    EXPECT_FALSE(WriteInfoToDatabase(wb.database, wb.pages, wb.messages));
    const std::vector<UserMessage> shown = wb.NewMessages();
    ASSERT_EQ(shown.size(), 1u);
    const UserMessage& message = shown[0];
    EXPECT_EQ(message.caption, "");
    EXPECT_EQ(message.text, "The Morravine Database is in Read Only Mode. Writing is not possible");
    EXPECT_EQ(message.icon, MessageIcon::Information);
    EXPECT_TRUE(wb.pages.log.empty());

    // The download's first step skips a read-only database without a word.
    EXPECT_FALSE(WriteInfoWhenWritable(wb.database, wb.pages, wb.messages));
    EXPECT_EQ(wb.NewMessages().size(), 1u);
    EXPECT_TRUE(wb.pages.log.empty());
}

// A store that fails (here a trigger refuses every write, as a full disk or a lost file would) is
// reported; the row, the record and the status strip stay as they were, so the user can try again.
TEST(WriteInfoToDatabase, DatabaseErrorIsReportedAndChangesNothing) {
    const RomRecord stored = RecordWithEveryField("stored ");
    WriteBack wb(true, [&](const std::string& path) {
        {
            FakeMessageBox messages;
            RomDatabase database;
            database.Open(path, messages);
            StoreRomRecord(database, stored);
        }
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
        connection.Execute("CREATE TRIGGER refuse_update BEFORE UPDATE ON ROMIMAGES "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    });
    ASSERT_FALSE(wb.database.DatabaseReadOnly());

    wb.pages.controls = RecordWithEveryField("typed ");
    EXPECT_FALSE(WriteInfoToDatabase(wb.database, wb.pages, wb.messages));
    ASSERT_EQ(wb.NewMessages().size(), 1u);
    EXPECT_EQ(wb.NewMessages()[0].caption, "Info.");
    EXPECT_NE(wb.NewMessages()[0].text.find("the disk is full"), std::string::npos);
    EXPECT_EQ(wb.pages.log, (std::vector<std::string>{"read pages"}));
    EXPECT_EQ(wb.pages.record, wb.pages.controls);
    EXPECT_EQ(wb.Row(kFingerprint), Texts(stored));
}

// Positions 1 to 15 store their type string; 0, 16 to 21 and no selection leave Type as it is;
// the record is written all the same and the position becomes the current one.
TEST(StoreChosenScheme, StoresTheTypeOfPositionsStoredOnChangeAndWritesTheRecord) {
    struct Case {
        int position;
        std::string expectedType;
    };
    const std::vector<Case> cases = {
        {3, "F8SC"}, {1, "MC"},   {14, "FA"},  {15, "CV"},  {0, "old"},
        {16, "old"}, {17, "old"}, {21, "old"}, {-1, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position));
        WriteBack wb;
        wb.pages.record = RecordWithEveryField("page ");
        wb.pages.record[RomColumn::Type] = "old";
        wb.pages.controls = wb.pages.record;
        wb.pages.controls[RomColumn::Name] = "typed, not saved";
        wb.Choose(c.position);

        EXPECT_EQ(wb.currentScheme, c.position);
        EXPECT_EQ(wb.pages.record[RomColumn::Type], c.expectedType);
        EXPECT_EQ(wb.pages.log,
                  (std::vector<std::string>{"read pages", "refresh", "read pages", "status Data stored."}));
        EXPECT_EQ(wb.Row(kFingerprint)[std::size_t(RomColumn::Type)], c.expectedType);
        // What the user typed on the information page survives the refresh and is written too.
        EXPECT_EQ(wb.Row(kFingerprint)[std::size_t(RomColumn::Name)], "typed, not saved");
        EXPECT_TRUE(wb.NewMessages().empty());
    }
}

TEST(StoreChosenScheme, ReadOnlyKeepsTheNewTypeInTheRecordOnlyAndSaysNothing) {
    WriteBack wb(false);
    wb.pages.record = RecordWithEveryField("page ");
    wb.pages.controls = wb.pages.record;
    wb.Choose(5);
    EXPECT_EQ(wb.pages.record[RomColumn::Type], "F6");
    EXPECT_EQ(wb.pages.controls[RomColumn::Type], "F6"); // the information page shows it
    EXPECT_EQ(wb.currentScheme, 5);
    EXPECT_EQ(wb.pages.log, (std::vector<std::string>{"read pages", "refresh"}));
    EXPECT_TRUE(wb.NewMessages().empty());
}

} // namespace
