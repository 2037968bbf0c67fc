#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

/// How the simulated cartridge behaves: its flash, its reply, its pace and the faults it injects.
struct CartSimOptions {
    std::string flashPath; ///< loaded at start when it exists, kept up to date after every written sector
    std::string logPath;   ///< one line per received frame; empty: standard error
    std::string replyText = "Morravine Cartridge";
    bool replyTerminated = true; ///< the zero byte after the reply text
    bool pace = false;           ///< no faster than 115200 baud, 10 bits a byte, both ways
    bool silent = false;
    int answerOnSending = 1; ///< a write frame is answered (and written) only at this sending in a row
    int lateMs = 0;          ///< every answer leaves this much later
    int frameGapMs = 500;    ///< a frame whose next byte is this late is dropped as cut
    std::uint8_t writeAnswer = 0x00;
    std::set<int> badReadChecksumAt;
    std::set<int> stallReadAt;            ///< 0xFE, then nothing
    std::set<int> silentAt;               ///< writes neither taken nor answered
    std::set<int> unprogrammableAt;       ///< writes answered as taken, the flash unchanged
    std::set<int> misreadOnceAt;          ///< the first read sends one byte changed, checksum fitting
    std::map<int, std::uint8_t> answerAt; ///< this byte answers a write or a read of the sector
    /// The first write of the sector is answered this many ms late, and the answers to the frames
    /// that came meanwhile follow it at once.
    std::map<int, int> lateOnceAt;
};

/// Reads the command line; nullopt with a message in error on a bad one. help is set for --help.
std::optional<CartSimOptions> ParseCartSimOptions(std::span<const std::string> arguments, bool& help,
                                                  std::string& error);

/// The --help text.
extern const std::string_view kCartSimUsage;
