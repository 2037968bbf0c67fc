#include "catalogue/StoreChosenScheme.h"

#include "catalogue/SchemeCatalogue.h"
#include "catalogue/SchemeChoiceView.h"
#include "catalogue/WriteInfoToDatabase.h"

#include <string>

void StoreChosenScheme(SchemeChoiceContext& context) {
    context.page.ReadRomPage();
    const int position = context.page.SelectedScheme();
    context.currentSchemePosition = position;
    if (SchemeCatalogue::StoredOnChange(position))
        context.page.CurrentRecord()[RomColumn::Type] = std::string(SchemeCatalogue::TypeStringFor(position));
    context.page.RefreshPages();
    WriteInfoWhenWritable(context.database, context.writeBack, context.messages);
}
