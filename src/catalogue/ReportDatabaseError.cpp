/*
 * Shows the error's own description in a message box and ignores the user's answer.
 */
#include "catalogue/ReportDatabaseError.h"

#include "catalogue/DatabaseError.h"
#include "ports/MessageBoxPort.h"

void ReportDatabaseError(MessageBoxPort& messages, const DatabaseError& error) {
    messages.Show({"Info.", error.Description(), MessageIcon::Information, MessageButtons::Ok});
}
