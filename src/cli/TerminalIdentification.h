#pragma once
#include "catalogue/IdentifyRom.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/TerminalMessageBox.h"
#include "cli/TerminalRomPage.h"
#include "database/RomDatabase.h"

#include <ostream>
#include <string>

/// What a command needs to identify files as the window does: the ROM database, the terminal's
/// in-memory ROM pages and the identification context over them (detection on, no file downloaded
/// before). The database's messages go to the given stream.
class TerminalIdentification {
public:
    explicit TerminalIdentification(std::ostream& messageStream) : m_messages(messageStream) {}
    TerminalIdentification(const TerminalIdentification&) = delete;
    TerminalIdentification& operator=(const TerminalIdentification&) = delete;

    /// False when the database could not be opened and the user chose to quit.
    bool OpenDatabase(const std::string& path) {
        return m_database.Open(path, m_messages) != DatabaseOpenOutcome::Quit;
    }

    /// False when the database could not be opened and identification went by the file alone.
    bool DatabaseAvailable() const { return m_database.DatabaseAvailable(); }
    IdentificationContext& Context() { return m_context; }
    TerminalRomPage& Page() { return m_page; }

private:
    TerminalMessageBox m_messages;
    RomDatabase m_database;
    TerminalRomPage m_page;
    const std::string m_lastDownloadedPath;
    int m_schemePosition = SchemeCatalogue::kNoSelection;
    IdentificationContext m_context{m_database,           m_page,           m_page, m_messages,
                                    m_lastDownloadedPath, m_schemePosition, true};
};
