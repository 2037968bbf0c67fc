/*
 * Turns a path into the current ROM, each step feeding the next: the file gives the fingerprint,
 * the fingerprint finds the database record, and the record's Type has the first say on the
 * scheme. The chosen position goes to the page and to the context, where a later call can find it
 * as the remembered one.
 */
#include "catalogue/IdentifyRom.h"

#include "catalogue/DetectScheme.h"
#include "catalogue/RomChoiceView.h"
#include "catalogue/RomFingerprint.h"
#include "catalogue/SchemeCatalogue.h"
#include "database/DatabaseError.h"
#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "platform/RegularFile.h"

namespace {

void RefreshPages(IdentificationContext& context) {
    context.romPage.Refresh();
    context.infoPage.Refresh();
}

// The record's Type decides first, then the scheme remembered for the file last downloaded
// (same spelling of the path), then the content (when asked), then the size.
ChosenScheme ChooseSchemeFor(const RomRecord& record, const std::string& path, std::uint64_t size,
                             const IdentificationContext& context) {
    std::optional<int> remembered;
    if (path == context.lastDownloadedPath && context.currentSchemePosition != SchemeCatalogue::kNoSelection)
        remembered = context.currentSchemePosition;
    // Left empty when detection is off. Otherwise the file is read for it only if the function is
    // called; it holds path by reference, so it must not outlive this call.
    std::function<std::optional<int>()> detect;
    if (context.detectScheme)
        detect = [&path] { return DetectFileScheme(path).position; };
    return ChooseScheme(record[RomColumn::Type], remembered, detect, size);
}

} // namespace

std::string SchemeDetectedText(int position) {
    return "Bankswitching detected: " + std::string(SchemeCatalogue::TypeStringFor(position));
}

SchemeChoice IdentifyRom(const std::string& path, IdentificationContext& context) {
    if (path.empty()) {
        RefreshPages(context);
        return SchemeChoice::None;
    }

    // Path and size go to the page first; a file that cannot be read ends here, before any refresh.
    const std::uint64_t size = ShowRomFile(path, context.romPage, context.infoPage);
    RomRecord& record = context.infoPage.CurrentRecord();

    // Only a failed lookup clears this; without an available database a scheme is still chosen.
    bool schemeKnown = true;
    if (context.database.DatabaseAvailable()) {
        try {
            const auto columns = RomColumnsWithoutMd5();
            const std::optional<std::vector<std::string>> values =
                context.database.Lookup(record[RomColumn::MD5], columns);
            // A fingerprint the database does not have empties these columns, so no Type or other
            // value of the previous ROM stays behind to steer the choice.
            for (std::size_t i = 0; i < columns.size(); ++i)
                record[columns[i]] = values ? (*values)[i] : std::string();
        } catch (const DatabaseError& error) {
            ReportDatabaseError(context.messages, error);
            schemeKnown = false;
        }
    }

    // This is also what the caller gets after a database error: None, with page and context
    // keeping their scheme.
    ChosenScheme chosen{SchemeCatalogue::kNoSelection, SchemeChoice::None};
    if (schemeKnown) {
        chosen = ChooseSchemeFor(record, path, size, context);
        context.romPage.SelectScheme(chosen.position);
        context.currentSchemePosition = chosen.position;
    }
    RefreshPages(context);
    return chosen.choice;
}
