/*
 * Turns the simulator's command line into a CartSimOptions. ParseArguments splits the arguments by
 * the two name tables, then the helpers convert and range-check the texts, and the results are
 * narrowed into the option fields. The helpers share one convention: an absent option succeeds and
 * leaves its target alone, while a bad value fills error and returns false. Chained calls
 * therefore stop at the first bad option, and its message is the one reported.
 */
#include "CartSimOptions.h"

#include "cli/CliCommand.h"

#include <array>
#include <charconv>

// A raw string, printed as it stands, so its line breaks and columns are the output's. The
// defaults and the highest sector are repeated here by hand from CartSimOptions and CartWire;
// change them together.
const std::string_view kCartSimUsage = R"(usage: tessaland-cartsim [OPTIONS]

A simulated Morravine Cartridge on a pseudo-terminal. The first line of output is the device
path to open (for example TESSALAND_COM1=/dev/pts/7). Runs until SIGTERM or SIGINT.

  --flash FILE           the 524288 bytes of flash: loaded when FILE exists (erased, 0xFF, when
                         not), and FILE is kept up to date after every written sector
  --log FILE             append one line per received frame to FILE (default: standard error):
                         identify | write sector=N device=D checksum=0xCC good|bad answer=0xAA|none
                         | read sector=N checksum=0xCC good|bad answer=0xAA|none | ack
                         | stray 0xBB | incomplete | unknown command=0xCC
  --reply TEXT           the identify reply text (default "Morravine Cartridge")
  --reply-length N       a reply text of exactly N characters
  --no-terminator        send the reply text without its closing zero byte
  --pace                 send and take bytes no faster than 115200 baud, 10 bits a byte
  --write-answer BYTE    the answer to an accepted sector (default 0x00)
  --frame-gap MS         drop a frame whose next byte is more than MS milliseconds late, as cut
                         by a program that ended in its middle (default 500)

faults:
  --silent               answer nothing at all
  --reject-at SECTOR     answer 0x7C to writes of SECTOR (not written)
  --answer-at SECTOR=BYTE  answer BYTE to writes of SECTOR (written unless BYTE is 0x7C) and to
                         reads of SECTOR (instead of 0xFE, and no data follow)
  --answer-on-sending K  a write frame is taken and answered only at its K-th sending in a row
  --bad-read-checksum SECTOR  send a wrong checksum after the data of SECTOR
  --stall-read SECTOR    answer a read of SECTOR with 0xFE and then nothing
  --silent-at SECTOR     neither take nor answer writes of SECTOR
  --unprogrammable SECTOR  answer writes of SECTOR as taken but leave its flash unchanged (a worn
                         sector: only a read-back shows it)
  --misread-once SECTOR  the first read of SECTOR sends its first byte inverted, with a checksum
                         that fits the changed data (a flash read glitch the checksum cannot see)
  --late MS              every answer leaves MS milliseconds late
  --late-once SECTOR=MS  the first write of SECTOR is answered MS milliseconds late; the answers
                         to the frames that came meanwhile follow it at once

SECTOR, BYTE, K, N and MS are decimal or 0x hexadecimal; sector options may be repeated.
Writes and reads of sectors above 2047 are answered 0x7C and 0x00.
)";

namespace {

// Accepts a whole non-negative number or nothing. A leading zero does not mean octal: "010" is 10,
// while "0x10" is 16.
std::optional<long> Number(std::string_view text) {
    int base = 10;
    // The size test leaves a bare "0x" to the decimal branch, where parsing stops at the x and the
    // text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars reports empty and overflowing text as a failure but stops quietly at trailing
    // characters, so "12ms" is caught by the end comparison. It also takes a minus sign, hence the
    // test for negative values.
    if (failure != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The caller puts the default in value beforehand, and it survives when the option is absent. The
// limit itself is still accepted.
bool NumberOption(const ParsedArguments& parsed, std::string_view option, long limit, long& value,
                  std::string& error) {
    const auto text = parsed.Value(option);
    if (!text)
        return true;
    const auto number = Number(*text);
    if (!number || *number > limit) {
        error = "bad value for " + std::string(option) + ": " + *text;
        return false;
    }
    value = *number;
    return true;
}

// Collects the sectors of a repeatable option; naming a sector twice has no further effect because
// they go into a set.
bool SectorList(const ParsedArguments& parsed, std::string_view option, std::set<int>& sectors,
                std::string& error) {
    const auto found = parsed.values.find(option);
    if (found == parsed.values.end())
        return true;
    for (const std::string& text : found->second) {
        const auto number = Number(text);
        // The bound is what the two sector bytes of a frame can carry, not the size of the flash,
        // so faults can also be given for sectors beyond its end.
        if (!number || *number > 0xFFFF) {
            error = "bad sector for " + std::string(option) + ": " + text;
            return false;
        }
        sectors.insert(int(*number));
    }
    return true;
}

// Repeatable SECTOR=VALUE options.
bool SectorValues(const ParsedArguments& parsed, std::string_view option, std::string_view valueName,
                  long limit, std::map<int, long>& values, std::string& error) {
    const auto found = parsed.values.find(option);
    if (found == parsed.values.end())
        return true;
    for (const std::string& text : found->second) {
        const auto equals = text.find('=');
        // Without an equals sign, substr takes the whole text as the sector; the missing value
        // then makes the check below fail. "5=" fails too, as its value is empty.
        const auto sector = Number(std::string_view(text).substr(0, equals));
        const auto value =
            equals == std::string::npos ? std::nullopt : Number(std::string_view(text).substr(equals + 1));
        if (!sector || !value || *sector > 0xFFFF || *value > limit) {
            error =
                "bad value for " + std::string(option) + " (SECTOR=" + std::string(valueName) + "): " + text;
            return false;
        }
        // When a sector is repeated, the last value given wins.
        values[int(*sector)] = *value;
    }
    return true;
}

} // namespace

std::optional<CartSimOptions> ParseCartSimOptions(std::span<const std::string> arguments, bool& help,
                                                  std::string& error) {
    // An option has to be listed here as well as queried below: this table holds the names that
    // take a value, kFlags those that stand alone.
    static constexpr std::array<std::string_view, 16> kValueOptions{
        "--late-once",  "--silent-at",    "--frame-gap",         "--flash",
        "--log",        "--reply",        "--reply-length",      "--write-answer",
        "--reject-at",  "--answer-at",    "--answer-on-sending", "--bad-read-checksum",
        "--stall-read", "--misread-once", "--unprogrammable",    "--late"};
    static constexpr std::array<std::string_view, 4> kFlags{"--no-terminator", "--pace", "--silent",
                                                            "--help"};
    const auto parsed = ParseArguments(arguments, kValueOptions, kFlags, error);
    if (!parsed)
        return std::nullopt;
    // Set before the remaining checks, so that main, which looks at help first, prints the usage
    // even when a later value is bad.
    help = parsed->Flag("--help");
    if (!parsed->positional.empty()) {
        error = "unexpected argument " + parsed->positional.front();
        return std::nullopt;
    }

    CartSimOptions options;
    options.flashPath = parsed->Value("--flash").value_or("");
    options.logPath = parsed->Value("--log").value_or("");
    options.replyText = parsed->Value("--reply").value_or(options.replyText);
    options.replyTerminated = !parsed->Flag("--no-terminator");
    options.pace = parsed->Flag("--pace");
    options.silent = parsed->Flag("--silent");

    // Seeded with the defaults for NumberOption to keep. The -1 marks an absent --reply-length,
    // which cannot be confused with a given one since Number refuses negatives.
    long replyLength = -1, writeAnswer = options.writeAnswer, sending = 1, late = 0,
         frameGap = options.frameGapMs;
    if (!NumberOption(*parsed, "--reply-length", 1000, replyLength, error) ||
        !NumberOption(*parsed, "--write-answer", 0xFF, writeAnswer, error) ||
        !NumberOption(*parsed, "--answer-on-sending", 1000, sending, error) ||
        !NumberOption(*parsed, "--late", 60000, late, error) ||
        !NumberOption(*parsed, "--frame-gap", 60000, frameGap, error))
        return std::nullopt;
    // Number lets 0 through, but sendings are numbered from 1.
    if (sending < 1) {
        error = "--answer-on-sending counts from 1";
        return std::nullopt;
    }
    // Pads with an eight-character filler until long enough, then cuts to the exact length. The
    // default text has 19 characters, so a length of 30 grows it to 27, then 35, and cuts it to
    // 30; a length of 9 leaves "Morravine". Zero gives an empty text.
    if (replyLength >= 0) {
        std::string text = options.replyText;
        while (text.size() < std::size_t(replyLength))
            text += " .......";
        options.replyText = text.substr(0, std::size_t(replyLength));
    }
    // The limits passed to NumberOption above make these narrowing casts lossless; raising one
    // means checking the field's type.
    options.writeAnswer = std::uint8_t(writeAnswer);
    options.answerOnSending = int(sending);
    options.lateMs = int(late);
    options.frameGapMs = int(frameGap);

    std::set<int> rejected;
    if (!SectorList(*parsed, "--reject-at", rejected, error) ||
        !SectorList(*parsed, "--bad-read-checksum", options.badReadChecksumAt, error) ||
        !SectorList(*parsed, "--stall-read", options.stallReadAt, error) ||
        !SectorList(*parsed, "--misread-once", options.misreadOnceAt, error) ||
        !SectorList(*parsed, "--unprogrammable", options.unprogrammableAt, error) ||
        !SectorList(*parsed, "--silent-at", options.silentAt, error))
        return std::nullopt;
    // A rejection is stored as an ordinary fixed answer of 0x7C. These go in first, so an
    // --answer-at for the same sector replaces the rejection below.
    for (const int sector : rejected)
        options.answerAt[sector] = 0x7C;
    // Gathered as long so that SectorValues can serve both options; the limits of 0xFF and 60000
    // let the values fit the narrower maps below.
    std::map<int, long> answers, lateness;
    if (!SectorValues(*parsed, "--answer-at", "BYTE", 0xFF, answers, error) ||
        !SectorValues(*parsed, "--late-once", "MS", 60000, lateness, error))
        return std::nullopt;
    for (const auto [sector, byte] : answers)
        options.answerAt[sector] = std::uint8_t(byte);
    for (const auto [sector, ms] : lateness)
        options.lateOnceAt[sector] = int(ms);
    return options;
}
