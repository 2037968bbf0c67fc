#pragma once
class DatabaseError;
class MessageBoxPort;

/// Tells the user about a failed database operation: caption "Info.", information icon, OK,
/// the store's description as the text.
void ReportDatabaseError(MessageBoxPort& messages, const DatabaseError& error);
