// The terminal's catalogue in a build with the ROM database.
#include "catalogue/IdentifyRom.h"
#include "database/RomDatabase.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/DatabaseWriteBack.h"
#include "cli/TerminalCatalogue.h"
#include "cli/TerminalRomPage.h"
#include "platform/ProcessPaths.h"
#include "shell/DatabaseLocation.h"

namespace {

class DatabaseCatalogue : public TerminalCatalogue {
public:
    DatabaseCatalogue(const std::optional<std::string>& databasePath, TerminalRomPage& page,
                      ProgressSink& progress, MessageBoxes& messages)
        : m_page(page), m_messages(messages), m_writeBack(m_database, page, progress, messages),
          m_databasePath(databasePath.value_or(DatabaseLocation::DefaultDatabasePath())) {}

    bool Identify(const std::string& path) override {
        if (m_database.Open(m_databasePath, m_messages) == DatabaseOpenOutcome::Quit)
            return false;
        const std::string lastDownloadedPath;
        int currentScheme = SchemeCatalogue::kNoSelection;
        IdentificationContext context{m_database,         m_page,        m_page, m_messages,
                                      lastDownloadedPath, currentScheme, true};
        IdentifyRom(path, context);
        return true;
    }

    bool DatabaseMissing() const override { return !m_database.DatabaseAvailable(); }

    bool DatabaseWritable() const override { return m_writeBack.DatabaseWritable(); }
    void WriteInfoToDatabase() override { m_writeBack.WriteInfoToDatabase(); }

private:
    TerminalRomPage& m_page;
    MessageBoxes& m_messages;
    RomDatabase m_database;
    DatabaseWriteBack m_writeBack;
    std::string m_databasePath;
};

} // namespace

std::unique_ptr<TerminalCatalogue> MakeTerminalCatalogue(const std::optional<std::string>& databasePath,
                                                         TerminalRomPage& page, ProgressSink& progress,
                                                         MessageBoxes& messages) {
    return std::make_unique<DatabaseCatalogue>(databasePath, page, progress, messages);
}
