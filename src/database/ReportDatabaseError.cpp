/*
 * Hands the error's description unchanged to the message boxes and ignores their answer.
 */
#include "database/ReportDatabaseError.h"

#include "database/DatabaseError.h"
#include "ports/MessageBoxes.h"

void ReportDatabaseError(MessageBoxes& messages, const DatabaseError& error) {
    messages.Show({"Info.", error.Description(), MessageIcon::Information, MessageButtons::Ok});
}
