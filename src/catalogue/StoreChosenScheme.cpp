#include "catalogue/StoreChosenScheme.h"

#include "catalogue/RomChoiceView.h"
#include "catalogue/SchemeCatalogue.h"
#include "database/RomInfoView.h"
#include "database/WriteBackPages.h"
#include "database/WriteInfoToDatabase.h"

#include <string>

void StoreChosenScheme(SchemeChoiceContext& context) {
    // Both pages are read, not the ROM page alone: the refresh below would otherwise put back the
    // record over what the user has typed on the information page and not saved yet.
    context.pages.ReadPages();
    const int position = context.romPage.SelectedScheme();
    context.currentSchemePosition = position;
    if (SchemeCatalogue::StoredOnChange(position))
        context.infoPage.CurrentRecord()[RomColumn::Type] =
            std::string(SchemeCatalogue::TypeStringFor(position));
    context.romPage.Refresh();
    context.infoPage.Refresh();
    WriteInfoWhenWritable(context.database, context.pages, context.messages);
}
