#include "catalogue/IdentifyRom.h"

#include "catalogue/DatabaseError.h"
#include "catalogue/ReportDatabaseError.h"
#include "catalogue/RomChoicePort.h"
#include "catalogue/RomDatabase.h"
#include "catalogue/RomInfoPort.h"
#include "catalogue/SchemeCatalogue.h"
#include "catalogue/ShowRomFile.h"

namespace {

void RefreshPages(IdentificationContext& context) {
    context.romPage.Refresh();
    context.infoPage.Refresh();
}

// The record's Type decides first, then the scheme remembered for the file last downloaded
// (same spelling of the path), then the size.
int ChooseScheme(const RomRecord& record, const std::string& path, std::uint64_t size,
                 const IdentificationContext& context) {
    const std::string& type = record[RomColumn::Type];
    if (!type.empty())
        return SchemeCatalogue::PositionForType(type).value_or(0);
    if (path == context.lastDownloadedPath && context.currentSchemePosition != SchemeCatalogue::kNoSelection)
        return context.currentSchemePosition;
    return SchemeCatalogue::PositionForSize(size);
}

} // namespace

void IdentifyRom(const std::string& path, IdentificationContext& context) {
    if (path.empty()) {
        RefreshPages(context);
        return;
    }

    // Path and size go to the page first; a file that cannot be read ends here, before any refresh.
    const std::uint64_t size = ShowRomFile(path, context.romPage, context.infoPage);
    RomRecord& record = context.infoPage.CurrentRecord();

    bool schemeKnown = true;
    if (context.database.DatabaseAvailable()) {
        try {
            const auto columns = RomColumnsWithoutMd5();
            const std::optional<std::vector<std::string>> values =
                context.database.Lookup(record[RomColumn::MD5], columns);
            for (std::size_t i = 0; i < columns.size(); ++i)
                record[columns[i]] = values ? (*values)[i] : std::string();
        } catch (const DatabaseError& error) {
            ReportDatabaseError(context.messages, error);
            schemeKnown = false;
        }
    }

    if (schemeKnown) {
        const int position = ChooseScheme(record, path, size, context);
        context.romPage.SelectScheme(position);
        context.currentSchemePosition = position;
    }
    RefreshPages(context);
}
