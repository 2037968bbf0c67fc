#pragma once
#include "cart/RecordWriteBack.h"
#include "database/WriteBackPages.h"

class MessageBoxes;
class ProgressSink;
class RomDatabase;
class RomInfoView;

/// The Download command's write-back on the command line: the identified record into the database.
class DatabaseWriteBack : public RecordWriteBack, private WriteBackPages {
public:
    DatabaseWriteBack(RomDatabase& database, RomInfoView& infoPage, ProgressSink& progress,
                      MessageBoxes& messages);

    bool DatabaseWritable() const override;
    void WriteInfoToDatabase() override;

private:
    // The terminal has no controls to read: the record is as identification left it.
    void ReadPages() override {}
    const RomRecord& CurrentRecord() override;
    void ShowStored(const std::string& text) override;

    RomDatabase& m_database;
    RomInfoView& m_infoPage;
    ProgressSink& m_progress;
    MessageBoxes& m_messages;
};
