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

/// What the cartridge said to an identify request.
struct IdentifyReply {
    bool found = false;
    std::string text; ///< at most 100 characters; empty when nothing came
};

/// The cartridge's three exchanges (identify, write sector, read sector) on an open, configured port.
/// It keeps no state between exchanges except the DeviceCode sent with every written sector.
class CartridgeProtocol {
public:
    // Results of ReadSector.
    static constexpr int kSectorIntact = 256;
    static constexpr int kChecksumWrong = -1;     ///< the data block's XOR did not match
    static constexpr int kCommandCorrupted = -2;  ///< answer 0, or no answer byte
    static constexpr int kBlockMissing = -3;      ///< accepted, but the data block did not come
    static constexpr int kCannotCommunicate = -4; ///< an answer other than 0xFE and 0

    static constexpr int kAnswerByteTimeoutMs = 140;
    static constexpr int kIdentifyCharacterTimeoutMs = 10;
    static constexpr int kSectorBlockTimeoutMs = 2000;
    static constexpr int kSendings = 5;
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
    /// times, each resend only while goOn (when given) says so.
    AnswerByte SendSector(std::uint16_t sector, CartridgeFrames::Sector data, SerialPort& port,
                          const std::function<bool()>& goOn = {});
    /// Reads one sector back: kSectorIntact with destination filled, or a negative code and destination
    /// untouched.
    int ReadSector(std::uint16_t sector, std::span<std::uint8_t, CartridgeFrames::kSectorSize> destination,
                   SerialPort& port);
    /// Asks who is there; found when the reply text has at least 10 characters.
    IdentifyReply Identify(SerialPort& port);

private:
    void SendAcknowledgement(SerialPort& port);

    std::uint8_t m_deviceCode = 0;
};
