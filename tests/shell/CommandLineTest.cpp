/*
 * Feeds command line texts to ParseCommandLine and checks the request it returns, then passes such
 * requests on to the two functions that act on them. CommandLineSchemePosition turns a request,
 * the ROM size and optionally a detected scheme into a position, where 0 means that none was
 * found. NamesMulticartInfoFile looks at the request's path alone. Parsing and use are tested
 * together, so a change in how options are cut off the path can also fail the later tests.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ParseCommandLine, SplitsPathAndOptionsAsTheGrammarSays) {
    struct Case {
        std::string text;
        CommandLineRequest expected;
    };
    // A hyphen starts the options only after a blank, so "my-roms" stays whole while "my -rom.bin"
    // is cut at "my". The text after -BS= is upper-cased, trimmed and runs to the end, which is
    // why "-BS=F8 -AV" yields the code "F8 -AV" and still sets the verify flag. Quotes stay in the
    // path.
    const std::vector<Case> cases = {
        {"", {false, "", false, false, ""}},
        {"   \t ", {false, "", false, false, ""}},
        {"C:\\roms\\game.bin", {true, "C:\\roms\\game.bin", false, false, ""}},
        {"  C:\\roms\\game.bin  ", {true, "C:\\roms\\game.bin", false, false, ""}},
        {"C:\\roms\\game.bin -av -bs=f8sc", {true, "C:\\roms\\game.bin", true, false, "F8SC"}},
        {"C:\\roms\\game.bin -BS=F8 -AV", {true, "C:\\roms\\game.bin", true, false, "F8 -AV"}},
        {"C:\\roms\\game.bin -ID -BS= F6 ", {true, "C:\\roms\\game.bin", false, true, "F6"}},
        {"C:\\my-roms\\game.bin", {true, "C:\\my-roms\\game.bin", false, false, ""}},
        {"C:\\games\\my -rom.bin", {true, "C:\\games\\my", false, false, ""}},
        {"\"C:\\my roms\\game.bin\" -AV", {true, "\"C:\\my roms\\game.bin\"", true, false, ""}},
        {"/home/me/my roms/game.bin", {true, "/home/me/my roms/game.bin", false, false, ""}},
        {"game.bin -IDAV", {true, "game.bin", false, true, ""}},
        {" -AV", {true, "-AV", false, false, ""}},
    };
    for (const Case& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.text);
        EXPECT_EQ(request.commandLineMode, c.expected.commandLineMode) << c.text;
        EXPECT_EQ(request.romPath, c.expected.romPath) << c.text;
        EXPECT_EQ(request.autoVerifyRequest, c.expected.autoVerifyRequest) << c.text;
        EXPECT_EQ(request.incrementalRequest, c.expected.incrementalRequest) << c.text;
        EXPECT_EQ(request.schemeCode, c.expected.schemeCode) << c.text;
    }
}

TEST(CommandLineSchemePosition, CodeFirstThenSize) {
    struct Case {
        std::string text;
        std::uint64_t size;
        int position;
    };
    const std::vector<Case> cases = {
        {"game.bin -bs=f8sc", 4096, 3},   // the code wins over the size
        {"game.bin -BS=F8 -AV", 8192, 0}, // "F8 -AV" names no scheme
        {"game.bin -BS=XYZ", 8192, 0},    // an unknown code does not fall back to the size
        {"game.bin", 8192, 2},
        {"game.bin -AV", 16384, 5},
        {"game.bin", 32768, 8},
        {"game.bin", 4096, 0},
        {"game.bin", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineSchemePosition(ParseCommandLine(c.text), c.size), c.position) << c.text;
}

// Detection stands where the size stood: a code still wins, and no detection leaves the size.
TEST(CommandLineSchemePosition, DetectedSchemeBeforeTheSize) {
    // The value differs from 2, the position that 8192 bytes gives, so the first check can pass
    // only if the detected scheme was used.
    const int e0 = 18;
    EXPECT_EQ(CommandLineSchemePosition(ParseCommandLine("game.bin"), 8192, e0), e0);
    EXPECT_EQ(CommandLineSchemePosition(ParseCommandLine("game.bin -BS=F8"), 8192, e0), 2);
    EXPECT_EQ(CommandLineSchemePosition(ParseCommandLine("game.bin"), 8192, std::nullopt), 2);
}

// A file manager hands over a selection as FILE.mul: it is opened, never downloaded as a ROM.
TEST(CommandLine, AMulticartInfoFileIsNotARomToSend) {
    // The dot is required and letter case is not: "/home/me/mul" fails, "GAMES.MUL" passes. Just
    // the last extension counts, and options are gone before the test.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/home/me/games.mul", true},
        {"/home/me/GAMES.MUL", true},
        {"/home/me/games.mul -AV", true},
        {"/home/me/game.bin", false},
        {"/home/me/mul", false},
        {".mul", true},
        {"", false},
        {"/home/me/games.mul.bin", false},
    };
    for (const auto& [text, multicart] : cases)
        EXPECT_EQ(NamesMulticartInfoFile(ParseCommandLine(text)), multicart) << text;
}

} // namespace
