/*
 * Builds the page from its dialog template and adds a tip for its Save control.
 */
#include "pages/CPP_Database.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"

CPP_Database::CPP_Database(QWidget* parent)
    : PageDialog(DialogTables::RomInfoPage(), kToolTipMilliseconds, parent) {
    ToolTips().Add(Id(RomInfoControl::Save), QStringLiteral("Write Info to Database."));
}
