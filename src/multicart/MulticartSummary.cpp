/*
 * Works out the menu positions, image size and likely mistakes of a selection without changing it.
 * SummariseSelection takes the positions from MenuPositions, groups the rows that hold a file by
 * ROM and by menu name, and turns each group of two or more into a warning. Warnings about equal
 * ROMs come before those about equal names. ROM files are read on each call, so its cost grows
 * with their number and size.
 */
#include "multicart/MulticartSummary.h"

#include "catalogue/RomFingerprint.h"
#include "multicart/MenuName.h"
#include "platform/FileError.h"

#include <map>

namespace {

// Accepts both kinds of slash, whatever the platform; a path without one is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "entries 2 and 5", "entries 2, 5 and 9"
std::string EntryList(const std::vector<int>& positions) {
    std::string list = "entries ";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0)
            list += i + 1 == positions.size() ? " and " : ", ";
        list += std::to_string(positions[i]);
    }
    return list;
}

// What makes two files the same ROM: their content's fingerprint, or the path of one that cannot be read.
std::string RomKey(const std::string& path) {
    // The prefixes keep a fingerprint and a path from ever being equal. An unreadable file does
    // not stop the summary; it matches only rows with exactly the same path text.
    try {
        return "md5:" + FingerprintFile(path);
    } catch (const FileError&) {
        return "path:" + path;
    }
}

} // namespace

std::vector<int> MenuPositions(const MulticartSelection& selection) {
    // Free rows keep the initial 0. With files in rows 1 and 3 of three, the result is 1, 0, 2.
    std::vector<int> positions(std::size_t(selection.LastEntryRow()), 0);
    int next = 1;
    for (int row = 1; row <= selection.LastEntryRow(); ++row)
        if (!selection.Entry(row).filePath.empty())
            positions[std::size_t(row - 1)] = next++;
    return positions;
}

MulticartSummary SummariseSelection(const MulticartSelection& selection) {
    MulticartSummary summary;
    const MulticartType* type = selection.Type();
    if (!type)
        return summary;
    summary.capacity = type->entryCount;
    const std::vector<int> positions = MenuPositions(selection);

    // Entries grouped by ROM and by the name the menu shows (upper case, cut to 13 characters).
    std::map<std::string, std::vector<int>> byRom;
    std::map<std::string, std::vector<int>> byName;
    // The maps iterate in key order, so these lists remember first appearance and the warnings
    // follow the table.
    std::vector<std::string> keyOrder, nameOrder;
    std::map<std::string, std::string> romFile, shownName;
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const MulticartEntry& entry = selection.Entry(row);
        if (entry.filePath.empty())
            continue;
        ++summary.entries;
        const int position = positions[std::size_t(row - 1)];
        const std::string key = RomKey(entry.filePath);
        // Looking up a new key creates an empty list, so an empty list marks the first row of its
        // group, whose file name the warning quotes.
        if (byRom[key].empty()) {
            keyOrder.push_back(key);
            romFile[key] = FileNameOf(entry.filePath);
        }
        byRom[key].push_back(position);
        const EncodedMenuName encoded = EncodeMenuName(entry.menuName);
        const std::string nameKey(encoded.begin(), encoded.end());
        if (byName[nameKey].empty()) {
            nameOrder.push_back(nameKey);
            std::string shown;
            // Mirrors the cut and upper case for the message: "Space Invaders" has 14 characters
            // and is quoted as "SPACE INVADER".
            for (const char c : entry.menuName.substr(0, 13))
                shown += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            shownName[nameKey] = shown;
        }
        byName[nameKey].push_back(position);
    }
    for (const std::string& key : keyOrder)
        if (byRom[key].size() > 1)
            summary.warnings.push_back("The same ROM (" + romFile[key] + ") is in " + EntryList(byRom[key]) +
                                       ".");
    for (const std::string& key : nameOrder)
        if (byName[key].size() > 1)
            summary.warnings.push_back("The menu shows " + EntryList(byName[key]) + " alike: \"" +
                                       shownName[key] + "\".");

    // Widened to 64 bits before multiplying. Nine 4K entries give 10 * 4096 = 40960 bytes, shown
    // as 40 KiB.
    summary.imageBytes = std::uint64_t(summary.entries + 1) * type->slotSize;
    summary.text = std::to_string(summary.entries) + " of " + std::to_string(summary.capacity) +
                   " entries, " + std::to_string(summary.imageBytes / 1024) + " KiB";
    // The figures end as a sentence before the warnings start ("40 KiB. The same ROM ...").
    if (!summary.warnings.empty())
        summary.text += ".";
    for (const std::string& warning : summary.warnings)
        summary.text += " " + warning;
    return summary;
}
