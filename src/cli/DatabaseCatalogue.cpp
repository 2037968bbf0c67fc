// The terminal's catalogue in a build with the ROM database.
#include "catalogue/IdentifyRom.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/DatabaseWriteBack.h"
#include "cli/TerminalCatalogue.h"
#include "cli/TerminalRomPage.h"
#include "database/RomDatabase.h"
#include "platform/ProcessPaths.h"
#include "ports/MessageBoxes.h"
#include "shell/DatabaseLocation.h"

#include <filesystem>

namespace {

// Stands in for the terminal while the default database that does not exist is opened: its
// not-found report and question are for a database someone made; going on is the answer.
class NoDatabaseYet : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage&) override { return MessageAnswer::Yes; }
};

class DatabaseCatalogue : public TerminalCatalogue {
public:
    DatabaseCatalogue(const std::optional<std::string>& databasePath, TerminalRomPage& page,
                      ProgressSink& progress, MessageBoxes& messages)
        : m_page(page), m_messages(messages), m_writeBack(m_database, page, progress, messages),
          m_databasePath(databasePath.value_or(DatabaseLocation::DefaultDatabasePath())),
          m_databaseNamed(databasePath.has_value()) {}

    bool Identify(const std::string& path) override {
        std::error_code failure;
        m_neverMade = !m_databaseNamed && !std::filesystem::exists(m_databasePath, failure) && !failure;
        if (m_neverMade) {
            // A user who never made a database is told once; that is no failure of the job.
            NoDatabaseYet quiet;
            m_database.Open(m_databasePath, quiet);
            m_messages.Show(
                {"", "no ROM database at " + m_databasePath + "; the scheme is chosen from the file."});
        } else if (m_database.Open(m_databasePath, m_messages) == DatabaseOpenOutcome::Quit) {
            return false;
        }
        const std::string lastDownloadedPath;
        int currentScheme = SchemeCatalogue::kNoSelection;
        IdentificationContext context{m_database,         m_page,        m_page, m_messages,
                                      lastDownloadedPath, currentScheme, true};
        IdentifyRom(path, context);
        return true;
    }

    bool DatabaseMissing() const override { return !m_neverMade && !m_database.DatabaseAvailable(); }

    bool DatabaseWritable() const override { return m_writeBack.DatabaseWritable(); }
    void WriteInfoToDatabase() override { m_writeBack.WriteInfoToDatabase(); }

private:
    TerminalRomPage& m_page;
    MessageBoxes& m_messages;
    RomDatabase m_database;
    DatabaseWriteBack m_writeBack;
    std::string m_databasePath;
    bool m_databaseNamed;
    bool m_neverMade = false; ///< none named, and none at the default place
};

} // namespace

std::unique_ptr<TerminalCatalogue> MakeTerminalCatalogue(const std::optional<std::string>& databasePath,
                                                         TerminalRomPage& page, ProgressSink& progress,
                                                         MessageBoxes& messages) {
    return std::make_unique<DatabaseCatalogue>(databasePath, page, progress, messages);
}
