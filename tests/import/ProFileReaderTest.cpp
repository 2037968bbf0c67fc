// The .PRO reader: how lines are cut and parsed, how the file becomes text, and the reading loop.
#include "import/ProFileReader.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Kind = ProLine::Kind;

} // namespace

// Tests the .PRO reader in the order its parts build on each other: parsing one line, finding the
// next line in a text, turning file bytes into text, and the loop that joins them into entries.
// The first two parts are checked with tables of cases, and the loop with small texts and two real
// property files. The helper Entries takes bytes down the whole path, from a temporary file
// through ReadProFile to ReadProEntries, and returns copies of the entries. The printers make
// failed comparisons readable; they stand outside the unnamed namespace because argument-dependent
// lookup, by which GoogleTest finds them, does not search in there.
void PrintTo(const ProLine& line, std::ostream* out) {
    *out << int(line.kind) << " key '" << line.key << "' value '" << line.value << "'";
}
// Leaves out empty columns and cuts each value after 40 characters, so that a failed comparison of
// whole entries stays readable.
void PrintTo(const RomRecord& record, std::ostream* out) {
    for (RomColumn column : AllRomColumns())
        if (!record[column].empty())
            *out << ColumnName(column) << "=" << record[column].substr(0, 40) << " ";
}

namespace {

// One row of the parsing table; what names the case in a failure message.
struct ParseCase {
    const char* what;
    std::string line;
    ProLine expected;
};

ProLine Property(std::string_view key, std::string_view value) {
    return {Kind::Property, key, value};
}
// A default-made line stands for whatever carries nothing for an entry: comments, empty lines,
// properties with an empty value and unknown prefixes.
const ProLine kOther{};
const ProLine kEntryEnd{Kind::EntryEnd, {}, {}};

// The odd results follow from cutting at fixed places. A line with "Cartridge." in it, even in its
// value, has its key cut from index 11, the length of that prefix with its quote. Two leading
// blanks thus shift "Name" to "e.Name", and a Display. line becomes "rmat". If quote-blank-quote
// is missing behind the cut, the key is empty and the value starts two characters further on: from
// Name""Pac" remains me""Pac.
TEST(ParseProLine, CutsLinesByThePropertyFileRules) {
    const std::vector<ParseCase> cases{
        {"entry end", "\"\"", kEntryEnd},
        {"entry end with a trailing blank", "\"\" ", kEntryEnd},
        {"entry end with blanks and a tab", "\"\"  \t ", kEntryEnd},
        {"entry end after a blank", " \"\"", kOther},
        {"entry end with text behind", "\"\" x", kOther},
        {"three quotes", "\"\"\"", kOther},
        {"Display. Format", "\"Display.Format\" \"NTSC\"", Property("Format", "NTSC")},
        {"Cartridge. Type", "\"Cartridge.Type\" \"F8\"", Property("Type", "F8")},
        {"Controller. Left", "\"Controller.Left\" \"Paddles\"", Property("Left", "Paddles")},
        {"Console. Name", "\"Console.Name\" \"any text\"", Property("Name", "any text")},
        {"Emulation. key", "\"Emulation.CPU\" \"High\"", Property("CPU", "High")},
        {"empty value", "\"Cartridge.Name\" \"\"", kOther},
        {"two blanks before the quote", "  \"Cartridge.Name\" \"Pac\"", Property("e.Name", "Pac")},
        {"Display. line with Cartridge. in its value", "\"Display.Format\" \"Cartridge.X\"",
         Property("rmat", "Cartridge.X")},
        {"no quote-blank-quote", "\"Cartridge.Name\"\"Pac\"", Property("", "me\"\"Pac")},
        {"value holding quote-blank-quote", "\"Cartridge.Note\" \"a\" \"b\"", Property("Note", "a\" \"b")},
        {"blanks after the closing quote", "\"Display.Format\" \"NTSC\"  ", Property("Format", "NTSC")},
        {"a tab and a blank after the closing quote", "\"Cartridge.MD5\" \"abc\"\t ", Property("MD5", "abc")},
        {"a blank after a value without a closing quote", "\"Display.Format\" \"NTSC x ",
         Property("Format", "NTSC x")},
        {"a blank before the closing quote", "\"Display.Format\" \"NTSC \"", Property("Format", "NTSC ")},
        {"blanks after an empty value", "\"Cartridge.Name\" \"\"  ", kOther},
        {"lower-case prefix", "\"cartridge.Name\" \"Pac\"", kOther},
        {"prefix at index 0 only", "Cartridge.Name\" \"Pac\"", kOther},
        {"prefix at 0, later one counts", "Display.\"Cartridge.Name\" \"Pac\"",
         Property("rtridge.Name", "Pac")},
        {"comment", "; Stella Properties File", kOther},
        {"empty line", "", kOther},
        {"short line after the prefix", "\"Cartridge.", kOther},
        {"Cart. prefix", "\"Cart.Name\" \"Pitfall!\"", Property("Name", "Pitfall!")},
        {"Console.LeftDiff", "\"Console.LeftDiff\" \"A\"", Property("LeftDiff", "A")},
        {"Cartridge. in a Cart. line", "\"Cart.Note\" \"Cartridge.x\"", Property("", "Cartridge.x")},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseProLine(c.line), c.expected) << c.what;
}

// The classic rules lack the "Cart." prefix and the short keys LeftDiff and RightDiff, while the
// long difficulty names are known to them as well.
TEST(ParseProLine, ClassicRulesKnowNeitherCartNorTheShortDifficultyKeys) {
    const ProLineRules classic = ProLineRules::Classic();
    EXPECT_EQ(ParseProLine("\"Cart.Name\" \"Pitfall!\"", classic), kOther);
    EXPECT_FALSE(classic.ColumnOf("LeftDiff"));
    EXPECT_EQ(ProLineRules::Current().ColumnOf("RightDiff"), RomColumn::RightDifficulty);
    EXPECT_EQ(classic.ColumnOf("LeftDifficulty"), RomColumn::LeftDifficulty);
    EXPECT_FALSE(classic.ColumnOf("name")); // letter case counts
    // This is the key that an indented line yields in the table above. It belongs to no column, so
    // such a line sets no value.
    EXPECT_FALSE(classic.ColumnOf("e.Name"));
}

// One row of the line-finding table: the position to start from, the line expected there and the
// position expected for the next call.
struct LineCase {
    const char* what;
    std::string_view text;
    std::int64_t position;
    std::string expectedLine;
    std::int64_t expectedNext;
};

// Positions are indexes from 0, and the next one is the index of the line end plus 1. In "ab\ncd"
// the first line ends at index 2, which gives 3; the last line ends with the text at 5, which
// gives 6. A position inside a line gives the whole line, so 4 also yields "cd".
TEST(NextProLine, GivesTheLineAtThePositionAndThePositionBehindItsLineEnd) {
    using namespace std::string_view_literals;
    // These strings must outlive the table, which holds views of them. Their lengths sit on both
    // sides of the limit: 19999 characters are still a line, while 20000 read as empty, though the
    // position moves past them all the same.
    const std::string longLine(20000, 'x');
    const std::string almostLong(19999, 'x');
    const std::string withLong = longLine + "\nnext";
    const std::string withAlmost = almostLong + "\n";
    const std::vector<LineCase> cases{
        {"first line", "ab\ncd", 0, "ab", 3},
        {"last line without line end", "ab\ncd", 3, "cd", 6},
        {"inside a line", "ab\ncd", 4, "cd", 6},
        {"on a line end", "ab\n\ncd", 3, "", 4},
        {"at the end of the text", "ab\n", 3, "", 4},
        {"a CR ends a line", "ab\rcd", 0, "ab", 3},
        {"a NUL ends a line", "ab\0cd"sv, 0, "ab", 3},
        {"empty text", "", 0, "", 1},
        {"20000 characters count as empty", withLong, 0, "", 20001},
        {"19999 characters are a line", withAlmost, 0, almostLong, 20000},
    };
    for (const LineCase& c : cases) {
        // The preset text shows that an empty result is really written and is not just a variable
        // left alone.
        std::string_view line = "before";
        EXPECT_EQ(NextProLine(c.text, c.position, line), c.expectedNext) << c.what;
        EXPECT_EQ(std::string(line), c.expectedLine) << c.what;
    }
    std::string_view line = "kept";
    // Position 3 lies beyond the end of a text of 2 characters, while position 2 would still be
    // allowed. The end mark comes back and the line variable keeps its old content, which the
    // reading loop's last round depends on.
    EXPECT_EQ(NextProLine("ab", 3, line), kProEndMark);
    EXPECT_EQ(line, "kept");
}

// Writes to the same name each time, so a later call in one folder replaces the earlier file.
std::string ProFile(TempDir& dir, std::string_view bytes) {
    const std::string path = dir.File("test.pro");
    WriteFile(path, bytes);
    return path;
}

// CR LF becomes LF, as in text mode on Windows, and a NUL or the byte 1A cuts off the rest of the
// file. In the second case just the last of the two CRs goes, because it alone stands directly
// before the LF.
TEST(ReadProFile, ReadsTextModeAndEndsAtNulOr1A) {
    using namespace std::string_view_literals;
    TempDir dir;
    EXPECT_EQ(ReadProFile(ProFile(dir, "a\r\nb\r\n")), "a\nb\n");
    EXPECT_EQ(ReadProFile(ProFile(dir, "a\rb\r\r\n")), "a\rb\r\n"); // a CR alone stays
    // The sv suffix keeps the bytes behind the NUL; a plain literal would end there and the case
    // would test nothing.
    EXPECT_EQ(ReadProFile(ProFile(dir, "ab\0cd"sv)), "ab");
    EXPECT_EQ(ReadProFile(ProFile(dir, "ab\x1A\ncd")), "ab");
    EXPECT_EQ(ReadProFile(ProFile(dir, "")), "");
}

TEST(ReadProFile, FolderMissingFileAndPipeAreFileErrors) {
    TempDir dir;
    EXPECT_THROW(ReadProFile(dir.Path().string()), FileError);
    EXPECT_THROW(ReadProFile(dir.File("missing.pro")), FileError);
    // This block looks at the cause alone. That the call throws is already checked above, so it
    // has no failure line of its own.
    try {
        ReadProFile(dir.Path().string());
    } catch (const FileError& error) {
        EXPECT_EQ(error.Cause(), "Is a directory");
    }
#ifndef _WIN32
    // Opening a pipe that has no writer normally blocks, so a reader that opened it like a file
    // would hang the test here instead of failing it.
    const std::string fifo = dir.File("fifo.pro");
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    EXPECT_THROW(ReadProFile(fifo), FileError); // and does not block
    try {
        ReadProFile("/dev/zero"); // and does not read without end
        ADD_FAILURE() << "a device was read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Cause(), "not a regular file");
    }
#endif
}

/// The entries handed over by the reading loop, as they were at each entry end.
std::vector<ProEntry> Entries(std::string_view fileBytes,
                              const ProLineRules& rules = ProLineRules::Current()) {
    TempDir dir;
    const std::string path = ProFile(dir, fileBytes);
    std::vector<ProEntry> entries;
    const std::string text = ReadProFile(path);
    // The size passed is that of the file on disk, not of the text. With CR LF the text is shorter
    // by one character for each line, and the loop's behaviour at the end depends on that
    // difference. The callback stores a copy because the loop empties the entry after handing it
    // over.
    ReadProEntries(
        text, std::filesystem::file_size(path),
        [&](ProEntry& entry, ProReadPosition) { entries.push_back(entry); }, [] { return false; }, rules);
    return entries;
}

// Columns that are not listed stay empty, so comparing with such an entry also proves that the
// reader set nothing else.
ProEntry Entry(std::initializer_list<std::pair<RomColumn, std::string>> values) {
    ProEntry entry;
    for (const auto& [column, text] : values)
        entry[column] = text;
    return entry;
}

// The second entry names Name twice, and the later value "Three" wins. Its MD5 and Name come under
// different prefixes and still end up in the same entry.
TEST(ReadProEntries, HandsOverEachClosedEntry) {
    const std::string lf =
        "\"Cartridge.MD5\" \"abc\"\n\"Cartridge.Name\" \"One\"\n\"\"\n\n"
        "\"Cartridge.MD5\" \"def\"\n\"Display.Name\" \"Two\"\n\"Display.Name\" \"Three\"\n\"\"\n";
    const std::vector<ProEntry> expected{Entry({{RomColumn::MD5, "abc"}, {RomColumn::Name, "One"}}),
                                         Entry({{RomColumn::MD5, "def"}, {RomColumn::Name, "Three"}})};
    EXPECT_EQ(Entries(lf), expected);

    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // No extra entry appears here, although the text is shorter than the file: the last line read
    // before the end mark is the empty one behind the final line end, and parsing that again
    // closes nothing.
    EXPECT_EQ(Entries(crlf), expected);
    // The last entry end without a line end, in both line-end styles.
    EXPECT_EQ(Entries(lf.substr(0, lf.size() - 1)), expected);
    // With CR LF the text is shorter than the file: the end mark comes, and the last line is parsed once
    // more and hands over the emptied entry (which has no MD5).
    std::vector<ProEntry> withEmpty = expected;
    withEmpty.emplace_back();
    EXPECT_EQ(Entries(crlf.substr(0, crlf.size() - 2)), withEmpty);
}

// An entry counts once its closing line is read. Without that line, or with a NUL or 1A before it,
// the values collected so far are dropped.
TEST(ReadProEntries, UnclosedEntryNulAndLongLines) {
    EXPECT_TRUE(Entries("\"Cartridge.MD5\" \"abc\"\n\"Cartridge.Name\" \"One\"\n").empty());
    using namespace std::string_view_literals;
    EXPECT_TRUE(Entries("\"Cartridge.MD5\" \"abc\"\n\0\"\"\n"sv).empty());
    EXPECT_TRUE(Entries("\"Cartridge.MD5\" \"abc\"\n\x1A\"\"\n").empty());
    // At 25019 characters this line is over the limit and reads as empty. Note is lost, but the
    // entry and its MD5 survive.
    const std::string longNote = "\"Cartridge.Note\" \"" + std::string(25000, 'n') + "\"\n";
    EXPECT_EQ(Entries("\"Cartridge.MD5\" \"abc\"\n" + longNote + "\"\"\n"),
              std::vector<ProEntry>{Entry({{RomColumn::MD5, "abc"}})});
    // A file without any line end is one long line.
    EXPECT_TRUE(Entries(std::string(30000, '"')).empty());
}

// The callback raises the stop at the first entry end and the loop asks for it through the second
// function. The entry for "b" is complete as well, so a loop that ignored the stop would count 2.
TEST(ReadProEntries, StopsAfterTheLineWhereTheStopCame) {
    TempDir dir;
    const std::string text = "\"Cartridge.MD5\" \"a\"\n\"\"\n\"Cartridge.MD5\" \"b\"\n\"\"\n";
    int handed = 0;
    bool stop = false;
    ReadProEntries(
        text, text.size(),
        [&](ProEntry&, ProReadPosition) {
            ++handed;
            stop = true;
        },
        [&] { return stop; });
    EXPECT_EQ(handed, 1);
}

std::string SharedFile(const char* name) {
    return std::string(TESSALAND_TEST_DATA) + "/" + name;
}

// The current rules accept more prefixes and keys than the classic ones. Equal results show that
// none of these additions changes how the older file is read.
TEST(ReadProEntries, ClassicFileReadsTheSameUnderTheCurrentRules) {
    const std::string path = SharedFile("stella-release-1.3.pro");
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // A file that could not be opened gives empty bytes, and the test stops here with a clear
    // reason.
    ASSERT_FALSE(bytes.str().empty());
    const std::vector<ProEntry> classic = Entries(bytes.str(), ProLineRules::Classic());
    EXPECT_EQ(classic.size(), 1935u);
    EXPECT_EQ(Entries(bytes.str(), ProLineRules::Current()), classic);
}

// Blanks and tabs behind the closing quote of every property line of the real classic file, MD5
// lines included, read as if they were not there: the same 1 935 entries, every fingerprint intact.
TEST(ReadProEntries, ClassicFileWithBlanksBehindTheClosingQuotesReadsTheSame) {
    std::ifstream file(SharedFile("stella-release-1.3.pro"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string original = bytes.str();
    std::string padded;
    // The tails take turns from line to line, so that a blank, a tab and a mix of both are each
    // tried on about a third of the lines.
    const std::string_view tails[] = {" ", "\t", "  \t "};
    std::size_t line = 0;
    for (std::size_t start = 0; start < original.size();) {
        std::size_t end = original.find("\r\n", start);
        if (end == std::string::npos)
            end = original.size();
        const std::string_view text(original.data() + start, end - start);
        padded += text;
        // The length check leaves out the closing lines, which are just two quotes, so their
        // padding does not mix into this test.
        if (text.size() > 2 && text.back() == '"')
            padded += tails[line++ % 3];
        // At the end of the file, end equals the size and substr gives an empty string, so a last
        // line without a line end does not get one added.
        padded += original.substr(end, 2);
        start = end + 2;
    }
    // Makes sure that the padding really took place. With no line changed, the comparisons below
    // would pass without testing anything.
    ASSERT_GT(line, 10000u);
    const std::vector<ProEntry> expected = Entries(original);
    EXPECT_EQ(Entries(padded, ProLineRules::Classic()), expected);
    EXPECT_EQ(Entries(padded), expected);
}

// Tac-Scan's entry ends with "" and a blank: it is an entry of its own, and the next one, Tank Brigade,
// keeps exactly its own values.
TEST(ReadProEntries, ClassicFileEntryEndWithATrailingBlankClosesItsEntry) {
    std::ifstream file(SharedFile("stella-release-1.3.pro"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::vector<ProEntry> entries = Entries(bytes.str());
    // A fingerprint that is not found gives an empty entry, so the comparisons fail with readable
    // output and the end iterator is not dereferenced. The search text is in lower case because
    // the reader keeps the file's spelling; the upper case comes with the import.
    auto withMd5 = [&](std::string_view md5) {
        const auto found = std::ranges::find_if(
            entries, [&](const ProEntry& entry) { return entry[RomColumn::MD5] == md5; });
        return found == entries.end() ? ProEntry() : *found;
    };
    const ProEntry tacScan = withMd5("9e5007131695621d06902ab3c960622a");
    EXPECT_EQ(tacScan[RomColumn::Name], "Tac-Scan (Paddle Hack) (Christopher Tumber)");
    EXPECT_EQ(tacScan[RomColumn::YStart], "44");
    // Comparing the whole entry catches values carried over from the entry before it, for example
    // a YStart of 44 or a leftover column that Tank Brigade does not have.
    EXPECT_EQ(withMd5("c77d3b47f2293e69419b92522c6f6647"),
              Entry({{RomColumn::MD5, "c77d3b47f2293e69419b92522c6f6647"},
                     {RomColumn::Name, "Tank Brigade (Panda)"},
                     {RomColumn::Manufacturer, "Panda"},
                     {RomColumn::ModelNo, "101"},
                     {RomColumn::Rarity, "Rare"},
                     {RomColumn::YStart, "27"}}));
}

TEST(ReadProEntries, CurrentFileFillsTheDifficultiesFromTheShortKeys) {
    std::ifstream file(SharedFile("stella-current.pro"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::vector<ProEntry> current = Entries(bytes.str());
    EXPECT_EQ(current.size(), 3661u);
    // The exact number does not matter here. One filled LeftDifficulty is enough to show that the
    // short key reaches its column in a real file.
    const auto withDifficulty = std::ranges::count_if(
        current, [](const ProEntry& entry) { return !entry[RomColumn::LeftDifficulty].empty(); });
    EXPECT_GT(withDifficulty, 0);
    // Under the classic rules no entry finds its fingerprint: the file names it with "Cart." only.
    EXPECT_TRUE(std::ranges::all_of(Entries(bytes.str(), ProLineRules::Classic()),
                                    [](const ProEntry& entry) { return entry[RomColumn::MD5].empty(); }));
}

} // namespace
