#pragma once
#include "resources/DialogLayout.h"

/// The dialog layouts of the application, one table per dialog.
namespace DialogTables {

const DialogTemplate& MainWindow();
const DialogTemplate& AboutDialog();
const DialogTemplate& RomPage();
const DialogTemplate& RomInfoPage();
const DialogTemplate& MulticartPage();
const DialogTemplate& LibraryPage();
const DialogTemplate& ImportDialog();

} // namespace DialogTables
