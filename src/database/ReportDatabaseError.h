#pragma once
class DatabaseError;
class MessageBoxes;

/// Tells the user about a failed database operation: caption "Info.", information icon, OK,
/// the store's description as the text.
void ReportDatabaseError(MessageBoxes& messages, const DatabaseError& error);
