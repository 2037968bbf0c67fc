// The terminal's catalogue in a build without the ROM database: as when the database is not
// available, the file alone is known and the command line or the size chooses the scheme.
#include "cli/TerminalCatalogue.h"
#include "cli/TerminalRomPage.h"
#include "catalogue/ShowRomFile.h"
#include "platform/FileError.h"

namespace {

class FileOnlyCatalogue : public TerminalCatalogue {
public:
    explicit FileOnlyCatalogue(TerminalRomPage& page) : m_page(page) {}

    bool Identify(const std::string& path) override {
        try {
            ShowRomFile(path, m_page, m_page);
        } catch (const FileError&) {
            // Path and size are on the page; the job reports the file as not found.
        }
        return true;
    }

    bool DatabaseWritable() const override { return false; }
    void WriteInfoToDatabase() override {}

private:
    TerminalRomPage& m_page;
};

} // namespace

std::unique_ptr<TerminalCatalogue> MakeTerminalCatalogue(const std::optional<std::string>&,
                                                         TerminalRomPage& page, ProgressPort&, MessageBoxPort&) {
    return std::make_unique<FileOnlyCatalogue>(page);
}
