#pragma once
#include "database/RomRecord.h"

#include <string_view>

class MessageBoxes;
class RomDatabase;
class WriteBackPages;

/// The read-only refusal of an explicit write-back.
inline constexpr std::string_view kReadOnlyWriteText =
    "The Morravine Database is in Read Only Mode. Writing is not possible";
/// The status-strip text after a stored record.
inline constexpr std::string_view kDataStoredText = "Data stored.";

/// Stores the record under its MD5: all 18 other columns are overwritten, empty texts included, in the
/// single row of that fingerprint, or a new row is added when there is no single row. One transaction;
/// throws DatabaseError and writes nothing when it fails.
void StoreRomRecord(RomDatabase& database, const RomRecord& record);

/// The Save button and "Write Info to Database": refuses with a message when the database is read-only;
/// otherwise reads the pages, stores the current record and shows "Data stored.". A database error is
/// reported through messages and leaves the record and the status strip as they were.
/// True when the record was stored.
bool WriteInfoToDatabase(RomDatabase& database, WriteBackPages& view, MessageBoxes& messages);

/// The first step of a download and of a scheme change: the write-back when the database is writable;
/// nothing at all, and no message, when it is not. True when the record was stored.
bool WriteInfoWhenWritable(RomDatabase& database, WriteBackPages& view, MessageBoxes& messages);
