#pragma once
#include "cart/InfoWriteBack.h"
#include "catalogue/WriteBackView.h"

class MessageBoxPort;
class ProgressSink;
class RomDatabase;
class RomInfoView;

/// The Download command's write-back on the command line: the identified record into the database.
class DatabaseWriteBack : public InfoWriteBack, private WriteBackView {
public:
    DatabaseWriteBack(RomDatabase& database, RomInfoView& infoPage, ProgressSink& progress,
                      MessageBoxPort& messages);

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
    MessageBoxPort& m_messages;
};
