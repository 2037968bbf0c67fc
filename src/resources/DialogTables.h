#pragma once
#include "ui/DialogLayout.h"

/// The dialog layouts of the application, one table per dialog.
namespace DialogTables {

const DialogTemplate& MainDialog();
const DialogTemplate& AboutDialog();
const DialogTemplate& RomPage();
const DialogTemplate& RomInfoPage();
const DialogTemplate& MulticartPage();
const DialogTemplate& ImportDialog();

} // namespace DialogTables
