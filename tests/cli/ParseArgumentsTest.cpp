/*
 * Checks how a command line is split into positional arguments, option values and flags, and which
 * error text a refused one gives.
 */
#include "cli/CliCommand.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<std::string_view, 2> kValues{"--database", "--set"};
constexpr std::array<std::string_view, 1> kFlags{"--verify"};

TEST(ParseArguments, SplitsPositionalValuesAndFlags) {
    // The "--" ends the options, so "--not-an-option" counts as positional instead of being
    // refused as unknown.
    const std::vector<std::string> arguments = {"rom.bin", "--set",   "Name=A", "--verify",
                                                "--set",   "Type=F8", "--",     "--not-an-option"};
    std::string error;
    const std::optional<ParsedArguments> parsed = ParseArguments(arguments, kValues, kFlags, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->positional, (std::vector<std::string>{"rom.bin", "--not-an-option"}));
    EXPECT_EQ(parsed->values.at("--set"), (std::vector<std::string>{"Name=A", "Type=F8"}));
    // A repeated option keeps its values in order, and Value gives the last one.
    EXPECT_EQ(parsed->Value("--set"), "Type=F8");
    EXPECT_EQ(parsed->Value("--database"), std::nullopt);
    EXPECT_TRUE(parsed->Flag("--verify"));
}

TEST(ParseArguments, RefusesUnknownOptionsAndMissingValues) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"rom.bin", "--database"}, "option --database needs a value"},
    };
    for (const auto& [arguments, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseArguments(arguments, kValues, kFlags, error));
        EXPECT_EQ(error, message);
    }
}

} // namespace
