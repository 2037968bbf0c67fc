/*
 * Runs the catalogue's file and name functions over the arguments and prints text for scripts and
 * people. The two commands that read file contents share ForEachFile, which keeps going after an
 * unreadable file; the others work on the argument text or on the built-in scheme table. An exit
 * status of usage is returned without a message from here.
 */
#include "cli/CatalogueCommands.h"

#include "catalogue/DetectScheme.h"
#include "catalogue/RomFingerprint.h"
#include "catalogue/SchemeCatalogue.h"
#include "multicart/MenuName.h"
#include "platform/FileError.h"

#include <array>

namespace {

// One line per file, made by lineFor; a file that cannot be read is reported and the others are
// still done.
int ForEachFile(std::span<const std::string> paths, CliStreams& streams,
                std::string (*lineFor)(const std::string& path)) {
    if (paths.empty())
        return kExitUsage;
    // Once set to failure the status stays so: with a good, an unreadable and a good file, two
    // lines are printed and the result is still kExitFailure.
    int status = kExitSuccess;
    for (const std::string& path : paths) {
        try {
            // lineFor runs before its text is inserted, so a FileError leaves no half-written line
            // on out.
            streams.out << lineFor(path) << '\n';
        } catch (const FileError& error) {
            streams.err << kCliName << ": cannot read " << path << ": " << error.Cause() << '\n';
            status = kExitFailure;
        }
    }
    return status;
}

int RunFingerprint(std::span<const std::string> arguments, CliStreams& streams) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // ForEachFile takes.
    return ForEachFile(arguments, streams,
                       [](const std::string& path) { return FingerprintFile(path) + "  " + path; });
}

int RunDetect(std::span<const std::string> arguments, CliStreams& streams) {
    return ForEachFile(arguments, streams, [](const std::string& path) {
        return path + ": " + DetectionText(DetectFileScheme(path));
    });
}

int RunSchemes(std::span<const std::string> arguments, CliStreams& streams) {
    if (!arguments.empty())
        return kExitUsage;
    for (const BankswitchScheme& scheme : SchemeCatalogue::Schemes()) {
        std::string extras;
        for (std::string_view extra : scheme.extraTypeStrings) {
            // Empty entries are skipped and the comma goes only between two texts, so "", "A", "B"
            // becomes "A,B", and a scheme with no extra types leaves the field empty.
            if (extra.empty())
                continue;
            if (!extras.empty())
                extras += ',';
            extras += extra;
        }
        // The fields are tab-separated. The int cast prints the device code as a number even if
        // its type is a character type.
        streams.out << scheme.position << '\t' << scheme.label << '\t' << scheme.typeString << '\t' << extras
                    << '\t' << int(scheme.deviceCode) << '\t' << (scheme.storedOnChange ? "yes" : "no")
                    << '\n';
    }
    return kExitSuccess;
}

int RunMenuName(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.empty())
        return kExitUsage;
    for (const std::string& path : arguments)
        streams.out << '[' << DeriveMenuName(path) << "]\n";
    return kExitSuccess;
}

int RunEncodeName(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.empty())
        return kExitUsage;
    for (const std::string& name : arguments) {
        const EncodedMenuName codes = EncodeMenuName(name);
        // A space precedes every number but the first, so codes 1, 20, 3 print as "1 20 3" with no
        // trailing blank.
        for (std::size_t i = 0; i < codes.size(); ++i)
            streams.out << (i ? " " : "") << int(codes[i]);
        streams.out << '\n';
    }
    return kExitSuccess;
}

constexpr std::array kCommands{
    CliCommand{"fingerprint", "FILE...", "print the MD5 fingerprint of each file", RunFingerprint},
    CliCommand{"detect", "FILE...",
               "print the bankswitch scheme each file's content shows (its type, or unknown) and the rule "
               "that fired",
               RunDetect},
    CliCommand{"schemes", "",
               "list the 22 bankswitch schemes: position, label, type, extra types, device code, "
               "stored on change",
               RunSchemes},
    CliCommand{"menu-name", "PATH...", "print the multicart menu name derived from each path", RunMenuName},
    CliCommand{"encode-name", "NAME...", "print the 13 bytes a multicart image holds for each menu name",
               RunEncodeName},
};

} // namespace

std::span<const CliCommand> CatalogueCommands() {
    return kCommands;
}
