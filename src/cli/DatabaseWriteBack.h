#pragma once
#include "cart/WriteBackPort.h"
#include "catalogue/WriteBackPagesPort.h"

class MessageBoxPort;
class ProgressPort;
class RomDatabase;
class RomInfoPort;

/// The Download command's write-back on the command line: the identified record into the database.
class DatabaseWriteBack : public WriteBackPort, private WriteBackPagesPort {
public:
    DatabaseWriteBack(RomDatabase& database, RomInfoPort& infoPage, ProgressPort& progress,
                      MessageBoxPort& messages);

    bool DatabaseWritable() const override;
    void WriteInfoToDatabase() override;

private:
    // The terminal has no controls to read: the record is as identification left it.
    void ReadPages() override {}
    const RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;

    RomDatabase& m_database;
    RomInfoPort& m_infoPage;
    ProgressPort& m_progress;
    MessageBoxPort& m_messages;
};
