// Times one import of a .PRO file into a ROM database and reports its peak memory.
// usage: import_bench generate FILE ENTRIES    (writes a classic-format file of that many entries)
//        import_bench import FILE DATABASE     (the database is made when it does not exist)
#include "catalogue/Md5.h"
#include "database/RomDatabase.h"
#include "import/ProFileImport.h"
#include "ports/MessageBoxes.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

// Has two commands that are run as separate processes, so the memory peak printed by an import
// holds nothing from generating the file. Generate writes entries whose contents follow from their
// number alone. Import opens the database, runs ProFileImport on the file with a dialog that
// answers in place of a user, and prints the dialog's counts beside the time and the peak.
class PrintedMessages : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        return MessageAnswer::Yes;
    }
};

/// The dialog of a run without a window: counts, and settles conflicts for the found entry.
class QuietDialog : public ImportDialogView {
public:
    // Keeps a reference to the state inside the import run, so the run must be made before the
    // dialog and outlive it.
    explicit QuietDialog(ImportRunState& state) : m_state(state) {}
    void SetStatusLine(const std::string&) override {}
    void ShowEntries(const RomRecord&, const RomRecord&) override {}
    void Refresh() override {}
    void EnableChoices(bool) override {}
    // The answer goes back through the shared run state, so it must be set before this returns.
    // The count is the number of times the import asked.
    void WaitForChoice() override {
        ++conflicts;
        m_state.choice = ImportChoice::AlwaysChooseFound;
    }
    bool DispatchMessages() override { return true; }
    // An entry counts once at most: a new one as new, whatever its changed columns, an existing
    // one as changed only if at least one column differs. An existing entry with no changes counts
    // in neither.
    void EntryMerged(const ImportedEntry& entry) override {
        newRows += entry.kind == ImportedEntryKind::New ? 1 : 0;
        changed += entry.kind != ImportedEntryKind::New && entry.changedColumns > 0 ? 1 : 0;
    }

    long conflicts = 0;
    long newRows = 0;
    long changed = 0;

private:
    ImportRunState& m_state;
};

// The same number gives the same fingerprint in every file, so a file of 2000 entries begins with
// the keys of one of 1000, and importing both in turn mixes known and new rows.
std::string Fingerprint(long number) {
    Md5 md5;
    const auto bytes = std::uint64_t(number);
    md5.Update(reinterpret_cast<const std::uint8_t*>(&bytes), sizeof bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : md5.Finish()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

int Generate(const std::string& path, long entries) {
    // Binary mode writes the CR LF line ends exactly as given.
    std::ofstream file(path, std::ios::binary);
    file << "; generated for the import benchmark\r\n;\r\n\r\n";
    for (long i = 0; i < entries; ++i) {
        // The remainders make values repeat as they would in a real collection: entry 9025 gets
        // the year 1985, Maker 4 and model CX-25. The pair of empty quotes closes the entry.
        file << "\"Cartridge.MD5\" \"" << Fingerprint(i) << "\"\r\n"
             << "\"Cartridge.Name\" \"Generated Game " << i << " (19" << (80 + i % 20) << ") (Maker)\"\r\n"
             << "\"Cartridge.Manufacturer\" \"Maker " << i % 97 << "\"\r\n"
             << "\"Cartridge.ModelNo\" \"CX-" << i % 9000 << "\"\r\n"
             << "\"Cartridge.Rarity\" \"Rare\"\r\n"
             << "\"Cartridge.Type\" \"F8\"\r\n"
             << "\"Display.Format\" \"NTSC\"\r\n"
             << "\"Controller.Left\" \"Joystick\"\r\n"
             << "\"Display.YStart\" \"38\"\r\n"
             << "\"\"\r\n\r\n";
    }
    return file ? 0 : 1;
}

int Import(const std::string& file, const std::string& databasePath) {
    // An existing database is kept with its rows, so a second import of the same file times the
    // merge into known rows and not the adding of new ones.
    if (!std::filesystem::exists(databasePath))
        RomDatabase::Create(databasePath);
    PrintedMessages messages;
    RomDatabase database;
    if (database.Open(databasePath, messages) != DatabaseOpenOutcome::Writable)
        return 1;
    ProFileImport run(database, messages);
    QuietDialog dialog(run.RunState());
    // Creating and opening the database stay outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    const ImportResult result = run.Run(file, dialog);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-28s %6ld entries  %6ld new  %5ld changed  %5ld conflicts  %7.3f s  peak RSS %6.1f MiB  "
                "(file %.1f MiB)\n",
                std::filesystem::path(file).filename().c_str(), result.imported, dialog.newRows,
                dialog.changed, dialog.conflicts, seconds, double(usage.ru_maxrss) / 1024.0,
                double(std::filesystem::file_size(file)) / (1024.0 * 1024.0));
    return result.fileError ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // The number of arguments must match exactly; anything else falls through to the usage text
    // and exit code 2.
    if (command == "generate" && argc == 4)
        return Generate(argv[2], std::stol(argv[3]));
    if (command == "import" && argc == 4)
        return Import(argv[2], argv[3]);
    std::fprintf(stderr, "usage: import_bench generate FILE ENTRIES | import FILE DATABASE\n");
    return 2;
}
