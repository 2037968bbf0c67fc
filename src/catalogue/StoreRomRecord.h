#pragma once
class MessageBoxPort;
class ProgressSink;
class RomDatabase;
struct RomRecord;

/// Stores the record in the ROM database under its MD5, all 18 other columns, empty texts included.
/// Shows "Data stored." on the status strip and returns true; a database error is reported through
/// messages, nothing is written and the result is false. The caller has checked DatabaseReadOnly.
bool StoreRomRecord(RomDatabase& database, const RomRecord& record, ProgressSink& progress,
                    MessageBoxPort& messages);
