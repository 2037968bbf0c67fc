// The terminal's catalogue in a build without the ROM database: as when the database is not
// available, the file alone is known, and its content (else the download's size rule) chooses the
// scheme.
#include "catalogue/DetectScheme.h"
#include "catalogue/IdentifyRom.h"
#include "cli/TerminalCatalogue.h"
#include "cli/TerminalRomPage.h"

namespace {

class FileOnlyCatalogue : public TerminalCatalogue {
public:
    explicit FileOnlyCatalogue(TerminalRomPage& page) : m_page(page) {}

    bool Identify(const std::string& path) override {
        ShowRomFile(path, m_page, m_page);
        if (const std::optional<int> detected = DetectFileScheme(path).position)
            m_page.SelectScheme(*detected);
        return true;
    }

    // A build without the database has none to miss.
    bool DatabaseMissing() const override { return false; }

    bool DatabaseWritable() const override { return false; }
    void WriteInfoToDatabase() override {}

private:
    TerminalRomPage& m_page;
};

} // namespace

std::unique_ptr<TerminalCatalogue> MakeTerminalCatalogue(const std::optional<std::string>&,
                                                         TerminalRomPage& page, ProgressSink&,
                                                         MessageBoxes&) {
    return std::make_unique<FileOnlyCatalogue>(page);
}
