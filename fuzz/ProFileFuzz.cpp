// The .PRO reader: the file read as text, every line parsed, and the whole reading loop merged into
// rows held in memory the way an import merges them (empty columns filled, differing ones counted).
#include "FuzzInput.h"
#include "import/ProFileReader.h"

#include <cstdlib>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file("entries.pro");
    const std::string text = ReadProFile(file.Write(TextOf(data, size)));
    if (text.size() > size)
        std::abort();

    std::string_view line;
    std::int64_t position = 0;
    std::int64_t lines = 0;
    while ((position = NextProLine(text, position, line)) != kProEndMark) {
        if (++lines > std::int64_t(text.size()) + 1)
            std::abort(); // the loop must move on with every line
        for (const ProLineRules& rules : {ProLineRules::Classic(), ProLineRules::Current()}) {
            const ProLine parsed = ParseProLine(line, rules);
            if (parsed.kind == ProLine::Kind::Property && parsed.value.empty())
                std::abort();
        }
    }

    std::map<std::string, ProEntry> rows;
    long conflicts = 0;
    ReadProEntries(
        text, size,
        [&](ProEntry& entry, ProReadPosition where) {
            if (where.position != kProEndMark && where.position > std::int64_t(text.size()) + 1)
                std::abort();
            ProEntry& row = rows[entry[RomColumn::MD5]];
            for (const RomColumn column : AllRomColumns()) {
                if (row[column].empty())
                    row[column] = entry[column];
                else if (!entry[column].empty() && entry[column] != row[column])
                    ++conflicts;
            }
        },
        [] { return false; });
    return 0;
}
