#pragma once
#include "cart/CartridgeFrames.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

/// One answer byte of the cartridge; a zero byte and no byte at all differ only in received.
struct AnswerByte {
    bool received = false;
    std::uint8_t byte = 0;
};

/// What became of one sector's sendings.
struct SectorAnswer {
    bool received = false;
    std::uint8_t byte = 0;
    /// The answer is this frame's own: the frame left on a line in step and no sending of it timed
    /// out. An answer that came after a time-out may be a late one meant for another frame.
    bool certain = false;
    /// While the line settled before a sending, a late refusal (0x7C) of an earlier frame came.
    bool earlierRefused = false;
};

/// How a sector read ended, from the answer byte and the block as they came over the line.
enum class ReadResult {
    Intact,            ///< the whole block came and its XOR matched
    ShortBlock,        ///< a block shorter than a sector came, its XOR matching by chance
    ChecksumWrong,     ///< the data block's XOR did not match
    CommandCorrupted,  ///< answer 0, or no answer byte
    BlockMissing,      ///< accepted, but the data block did not come
    CannotCommunicate, ///< an answer other than 0xFE and 0
};

/// What the cartridge said to an identify request.
struct IdentifyReply {
    bool found = false;
    std::string text; ///< at most 100 characters; empty when nothing came
};

/// The cartridge's three exchanges (identify, write sector, read sector) on an open, configured port.
/// Besides the DeviceCode sent with every written sector it keeps one thing between exchanges: whether
/// an answer wait timed out since the line was last seen in step, so that a late answer can never be
/// taken for a later frame's.
class CartridgeProtocol {
public:
    static constexpr int kAnswerByteTimeoutMs = 140;
    static constexpr int kIdentifyCharacterTimeoutMs = 10;
    static constexpr int kSectorBlockTimeoutMs = 2000;
    static constexpr int kSendings = 5;
    /// A line that never goes quiet is given up on after this many dropped bytes.
    static constexpr int kMostBytesDropped = 1024;
    static constexpr std::size_t kIdentifyMaxLength = 100;
    static constexpr std::size_t kIdentifyFoundLength = 10;

    std::uint8_t DeviceCode() const { return m_deviceCode; }
    /// The scheme's code that tells the cartridge what to emulate, set at the start of a download.
    void SetDeviceCode(std::uint8_t deviceCode) { m_deviceCode = deviceCode; }

    /// Waits up to 140 ms for one byte.
    AnswerByte ReadAnswerByte(SerialPort& port);
    /// Sends one write-sector frame and reads nothing; the caller reads the answer.
    void WriteSector(std::uint16_t sector, CartridgeFrames::Sector data, SerialPort& port);
    /// Sends one sector and waits for the cartridge's answer byte; resends a silent frame up to five
    /// times, each resend only while goOn (when given) says so. After a time-out every frame waits
    /// for the line to settle first (Settle).
    SectorAnswer SendSector(std::uint16_t sector, CartridgeFrames::Sector data, SerialPort& port,
                            const std::function<bool()>& goOn = {});
    /// When an answer wait timed out since the line was last in step: waits until the line has been
    /// quiet for an answer wait, dropping what came. The line is in step again when nothing came after
    /// an answered frame. True when a refusal (0x7C) was among the dropped bytes. Costs nothing on a
    /// line in step.
    bool Settle(SerialPort& port);
    /// No answer wait timed out since the line was last seen in step.
    bool InStep() const { return !m_unsettled; }
    /// Reads one sector back: Intact with destination filled; otherwise destination is untouched unless
    /// a short block passed its checksum.
    ReadResult ReadSector(std::uint16_t sector,
                          std::span<std::uint8_t, CartridgeFrames::kSectorSize> destination,
                          SerialPort& port);
    /// Asks who is there; found when the reply text has at least 10 characters.
    IdentifyReply Identify(SerialPort& port);

private:
    void SendAcknowledgement(SerialPort& port);

    std::uint8_t m_deviceCode = 0;
    bool m_unsettled = false;    ///< an answer wait timed out; an answer may still be on its way
    bool m_lastAnswered = false; ///< the last frame sent got an answer
};
