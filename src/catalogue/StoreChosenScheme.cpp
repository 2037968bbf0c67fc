#include "catalogue/StoreChosenScheme.h"

#include "catalogue/SchemeCatalogue.h"
#include "catalogue/SchemeChoiceView.h"
#include "catalogue/WriteBackView.h"
#include "catalogue/WriteInfoToDatabase.h"

#include <string>

void StoreChosenScheme(SchemeChoiceContext& context) {
    // Both pages are read, not the ROM page alone: the refresh below would otherwise put back the
    // record over what the user has typed on the information page and not saved yet.
    context.writeBack.ReadPages();
    const int position = context.page.SelectedScheme();
    context.currentSchemePosition = position;
    if (SchemeCatalogue::StoredOnChange(position))
        context.page.CurrentRecord()[RomColumn::Type] = std::string(SchemeCatalogue::TypeStringFor(position));
    context.page.RefreshPages();
    WriteInfoWhenWritable(context.database, context.writeBack, context.messages);
}
