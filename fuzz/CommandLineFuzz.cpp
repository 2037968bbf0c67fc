// The command lines: the application's one text (ROM path and -AV, -ID, -BS=) with the scheme it
// leads to, and the command-line tool's arguments split by a subcommand's options.
#include "FuzzInput.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/CliCommand.h"
#include "shell/CommandLine.h"

#include <array>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = TextOf(data, size);

    const CommandLineRequest request = ParseCommandLine(text);
    for (const std::uint64_t romSize : {std::uint64_t(0), std::uint64_t(8192), std::uint64_t(size)}) {
        const int position = CommandLineSchemePosition(request, romSize);
        if (position < 0 || position >= int(SchemeCatalogue::Schemes().size()))
            std::abort();
    }

    // The download command's options, the richest set.
    static constexpr std::array<std::string_view, 4> kValues{"--scheme", "--retries", "--database", "--port"};
    static constexpr std::array<std::string_view, 2> kFlags{"--incremental", "--verify"};
    const std::vector<std::string> arguments = ArgumentsOf(text);
    std::string error;
    const auto parsed = ParseArguments(arguments, kValues, kFlags, error);
    if (!parsed && error.empty())
        std::abort(); // a refusal always says why
    if (parsed) {
        for (const std::string_view option : kValues)
            parsed->Value(option);
    }
    return 0;
}
