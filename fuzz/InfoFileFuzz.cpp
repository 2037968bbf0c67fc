// The .mul reader: a multicart info file loaded into a selection, then saved and loaded again
// (what Load gives must survive a round trip).
#include "FuzzInput.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "ports/MessageBoxes.h"

#include <cstdlib>

namespace {

class AnswerOk : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage&) override { return MessageAnswer::Ok; }
};

struct Loaded {
    int type;
    std::string image;
    std::vector<std::pair<std::string, std::string>> rows;
    bool operator==(const Loaded&) const = default;
};

Loaded Load(const std::string& path) {
    MulticartSelection selection;
    selection.SetInfoFilePath(path);
    LoadInfoFile(selection);
    Loaded loaded{selection.TypeIndex(), selection.ImagePath(), {}};
    for (int row = 1; row <= selection.LastEntryRow(); ++row)
        loaded.rows.emplace_back(selection.Entry(row).menuName, selection.Entry(row).filePath);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file("games.mul");
    const Loaded first = Load(file.Write(TextOf(data, size)));

    MulticartSelection selection;
    selection.SetInfoFilePath(file.Path());
    LoadInfoFile(selection);
    AnswerOk messages;
    if (selection.Type() && SaveInfoFile(selection, messages).outcome == InfoFileSaveOutcome::Saved &&
        selection.InfoFilePath() == file.Path() && Load(file.Path()) != first)
        std::abort(); // what was loaded did not read back as saved
    return 0;
}
