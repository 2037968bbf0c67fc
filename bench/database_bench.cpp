// Times Lookup, Store and EnsureRow against a ROM database of 50 000 rows.
// usage: database_bench [FOLDER]   (the database file is made there and removed afterwards)
#include "catalogue/Md5.h"
#include "database/RomDatabase.h"
#include "database/SqliteConnection.h"
#include "database/SqliteStatement.h"
#include "database/SqliteTransaction.h"
#include "ports/MessageBoxes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// Fills a fresh database through a plain SQLite connection, then opens it as a RomDatabase and
// times five kinds of work on it one after the other. Rows are keyed by the MD5 of a running
// number, so the number ranges decide which keys exist: 0 to 49999 are filled in, and the misses,
// the new stores and the new EnsureRow keys start at one, two and three times kRows. The ranges
// must stay apart, because rows added by one measurement remain for the next.
constexpr int kRows = 50000;
constexpr int kLookups = 20000;
// Must not exceed kLookups, because the stores to existing rows take their keys from the first
// kStores entries of the lookup list.
constexpr int kStores = 1000;
constexpr int kEnsureRows = 2000;

class SilentMessages : public MessageBoxes {
public:
    // Answers No to every question, so the run never stops to wait for a user, and the text still
    // reaches stderr.
    MessageAnswer Show(const UserMessage& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        return MessageAnswer::No;
    }
};

// Realistic keys: the fingerprint of a small buffer made from the number.
std::string Fingerprint(int number) {
    // The 16 digest bytes become 32 upper-case digits, the high half of a byte first: 0x3A gives
    // "3" and then "A". Equal numbers give equal keys, which lets the measurements name a row
    // again by its number alone.
    Md5 md5;
    const std::uint32_t bytes = std::uint32_t(number);
    md5.Update(reinterpret_cast<const std::uint8_t*>(&bytes), sizeof bytes);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : md5.Finish()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// The order of these 18 columns must match the column list of the INSERT in Fill, which binds the
// texts by position and ignores the column names. The stores pass the same list to the database
// with its names.
std::vector<ColumnValue> TypicalRecord(int number) {
    return {{RomColumn::Name, "Game number " + std::to_string(number)},
            {RomColumn::Manufacturer, "Maker"},
            {RomColumn::ModelNo, "CX-" + std::to_string(number % 9000)},
            {RomColumn::Rarity, "Rare"},
            {RomColumn::Note, "A note of some length about the cartridge and its history."},
            {RomColumn::Type, "F8"},
            {RomColumn::Format, "NTSC"},
            {RomColumn::Left, "Joystick"},
            {RomColumn::Right, "Joystick"},
            {RomColumn::LeftDifficulty, "B"},
            {RomColumn::RightDifficulty, "B"},
            {RomColumn::HmoveBlanks, "Yes"},
            {RomColumn::CPU, "High"},
            {RomColumn::XStart, "0"},
            {RomColumn::YStart, "38"},
            {RomColumn::Width, "160"},
            {RomColumn::Height, "210"},
            {RomColumn::FrameRate, "60"}};
}

void Fill(const std::string& path) {
    SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
    // One transaction holds all the inserts, so SQLite commits once and not 50000 times, which
    // would dominate the fill.
    SqliteTransaction transaction(connection);
    SqliteStatement insert(connection,
                           "INSERT INTO ROMIMAGES (MD5, Name, Manufacturer, ModelNo, Rarity, Note, Type, "
                           "Format, Left, Right, LeftDifficulty, RightDifficulty, HmoveBlanks, CPU, "
                           "XStart, YStart, Width, Height, FrameRate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                           "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    for (int i = 0; i < kRows; ++i) {
        // The statement is prepared once and run for each row; SQLite needs it reset before new
        // values can be bound.
        insert.Reset();
        insert.BindText(1, Fingerprint(i));
        // Parameter 1 is the fingerprint, so the record's texts go to parameters 2 to 19.
        int index = 2;
        for (const auto& [column, text] : TypicalRecord(i))
            insert.BindText(index++, text);
        insert.Step();
    }
    transaction.Commit();
}

// The work returns nothing; the callers' lambdas capture by reference and leave their counts in
// variables outside.
template <typename Work> double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const std::string path = (folder / "tessaland-bench-vcsbase.mdb").string();
    // A file left by an interrupted run would still hold its rows. Removing a file that does not
    // exist is not an error here.
    std::filesystem::remove(path);
    try {
        RomDatabase::Create(path);
        // Fill closes its own connection by leaving its scope, before the RomDatabase opens the
        // same file.
        const double fill = Seconds([&] { Fill(path); });

        SilentMessages messages;
        RomDatabase database;
        if (database.Open(path, messages) != DatabaseOpenOutcome::Writable)
            return 1;
        const auto columns = RomColumnsWithoutMd5();
        // The fixed seed and the plain modulo give the same keys in the same order on every run,
        // so results can be compared.
        std::mt19937 random(2600);

        // The keys are made before the clock starts, so the hits time the lookups alone. With
        // 20000 draws from 50000 rows some keys can come up more than once.
        std::vector<std::string> existing(kLookups);
        for (std::string& fingerprint : existing)
            fingerprint = Fingerprint(int(random() % kRows));
        int found = 0;
        const double hits = Seconds([&] {
            for (const std::string& fingerprint : existing)
                found += database.Lookup(fingerprint, columns).has_value();
        });
        // Here the key is made inside the timed part, so the figure includes one MD5 per lookup.
        const double misses = Seconds([&] {
            for (int i = 0; i < kLookups; ++i)
                found += database.Lookup(Fingerprint(kRows + i), columns).has_value();
        });
        // Each hit should add 1 and each miss 0, so the sum must be exactly kLookups. A different
        // sum is reported, but the run goes on.
        if (found != kLookups)
            std::fprintf(stderr, "lookups found %d of %d\n", found, kLookups);

        const double storeExisting = Seconds([&] {
            for (int i = 0; i < kStores; ++i)
                database.Store(existing[std::size_t(i)], TypicalRecord(i));
        });
        // Numbers from 100000 on lie above the filled rows and the misses, so each store meets a
        // key that has no row yet. Building the record is part of the time, as it is for the
        // existing rows.
        const double storeNew = Seconds([&] {
            for (int i = 0; i < kStores; ++i)
                database.Store(Fingerprint(2 * kRows + i), TypicalRecord(i));
        });

        // Half of them known (in lower case), half new.
        std::vector<std::string> ensure;
        for (int i = 0; i < kEnsureRows / 2; ++i) {
            std::string known = Fingerprint(int(random() % kRows));
            std::transform(known.begin(), known.end(), known.begin(),
                           [](char c) { return char(std::tolower(c)); });
            ensure.push_back(known);
            ensure.push_back(Fingerprint(3 * kRows + i));
        }
        // Comes to 1000, half of kEnsureRows, when the lower-case keys are matched to their
        // upper-case rows.
        int added = 0;
        const double ensureRows = Seconds([&] {
            for (const std::string& fingerprint : ensure)
                added += database.EnsureRow(fingerprint, messages) == EnsureRowOutcome::Added;
        });

        std::printf("rows: %d (filled in %.2f s)\n", kRows, fill);
        // The totals are in seconds: 1 s for 20000 lookups prints as 50 us each.
        std::printf("Lookup, 18 columns, row found:   %8.1f us per lookup (%d lookups)\n",
                    1e6 * hits / kLookups, kLookups);
        std::printf("Lookup, no row:                  %8.1f us per lookup (%d lookups)\n",
                    1e6 * misses / kLookups, kLookups);
        std::printf("Store, 18 columns, existing row: %8.3f ms per store (%d stores)\n",
                    1e3 * storeExisting / kStores, kStores);
        std::printf("Store, 18 columns, new row:      %8.3f ms per store (%d stores)\n",
                    1e3 * storeNew / kStores, kStores);
        std::printf("EnsureRow, %d fingerprints (%d added): %.3f s in all, %.3f ms each\n", kEnsureRows,
                    added, ensureRows, 1e3 * ensureRows / kEnsureRows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "database_bench: %s\n", error.what());
        std::filesystem::remove(path);
        return 1;
    }
    // The database object belongs to the try block and is gone by now, so the file is no longer
    // held by it when it is removed.
    std::filesystem::remove(path);
    return 0;
}
