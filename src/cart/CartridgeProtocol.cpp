#include "cart/CartridgeProtocol.h"

#include <algorithm>
#include <array>

using namespace CartridgeFrames;

AnswerByte CartridgeProtocol::ReadAnswerByte(SerialPort& port) {
    std::uint8_t byte = 0;
    if (port.Read(&byte, 1, kAnswerByteTimeoutMs) > 0)
        return {true, byte};
    return {};
}

void CartridgeProtocol::WriteSector(std::uint16_t sector, Sector data, SerialPort& port) {
    const WriteFrame frame = BuildWriteFrame(sector, m_deviceCode, data);
    // An answer that came too late for an earlier frame must not pass for this frame's answer.
    port.DiscardInput();
    // A failed write shows up as a missing answer; the caller reads that.
    port.Write(frame.data(), frame.size());
}

SectorAnswer CartridgeProtocol::SendSector(std::uint16_t sector, Sector data, SerialPort& port,
                                           const std::function<bool()>& goOn) {
    SectorAnswer result;
    result.certain = true;
    for (int sending = 0; sending < kSendings; ++sending) {
        if (sending > 0 && goOn && !goOn())
            break;
        result.earlierRefused = Settle(port) || result.earlierRefused;
        // A line that did not settle may still carry an answer meant for an earlier frame.
        result.certain = result.certain && !m_unsettled;
        WriteSector(sector, data, port);
        AnswerByte answer = ReadAnswerByte(port);
        if (!answer.received)
            answer = ReadAnswerByte(port);
        result.received = answer.received;
        result.byte = answer.byte;
        m_lastAnswered = answer.received;
        if (answer.received)
            break;
        // The answer may still come, late, and pass for the next frame's.
        m_unsettled = true;
        result.certain = false;
    }
    result.certain = result.certain && result.received;
    return result;
}

bool CartridgeProtocol::Settle(SerialPort& port) {
    if (!m_unsettled)
        return false;
    bool anyCame = false;
    bool refused = false;
    for (int dropped = 0; dropped < kMostBytesDropped; ++dropped) {
        std::uint8_t byte = 0;
        if (port.Read(&byte, 1, kAnswerByteTimeoutMs) <= 0) {
            // Quiet after an answered frame: every answer so far came for its own frame.
            if (!anyCame && m_lastAnswered)
                m_unsettled = false;
            return refused;
        }
        anyCame = true;
        refused = refused || byte == kWriteRejected;
    }
    return refused;
}

ReadResult CartridgeProtocol::ReadSector(std::uint16_t sector,
                                         std::span<std::uint8_t, kSectorSize> destination, SerialPort& port) {
    const ReadRequest request = BuildReadRequest(sector);
    port.DiscardInput(); // a late block of an earlier request is not this sector's
    port.Write(request.data(), request.size());

    const AnswerByte answer = ReadAnswerByte(port);
    if (answer.byte != kReadAccepted)
        return answer.byte == 0 ? ReadResult::CommandCorrupted : ReadResult::CannotCommunicate;

    std::array<std::uint8_t, kReadBlockSize> block{};
    const int received = port.Read(block.data(), block.size(), kSectorBlockTimeoutMs);
    // Acknowledged whatever came, so that the cartridge is ready for the next request.
    SendAcknowledgement(port);
    if (received <= 0)
        return ReadResult::BlockMissing;
    const auto data = std::span(block).first<kSectorSize>();
    if (XorChecksum(data) != block[kSectorSize])
        return ReadResult::ChecksumWrong;
    std::ranges::copy(data, destination.begin());
    return received == int(kReadBlockSize) ? ReadResult::Intact : ReadResult::ShortBlock;
}

IdentifyReply CartridgeProtocol::Identify(SerialPort& port) {
    const std::array<std::uint8_t, 2> request{kLeadByte, kIdentifyCommand};
    // Answers to an earlier program's frames (one killed mid-download) may still wait on the port.
    port.DiscardInput();
    port.Write(request.data(), request.size());
    ReadAnswerByte(port); // the status byte means nothing to the host

    IdentifyReply reply;
    while (reply.text.size() < kIdentifyMaxLength) {
        std::uint8_t character = 0;
        if (port.Read(&character, 1, kIdentifyCharacterTimeoutMs) <= 0 || character == 0)
            break;
        reply.text.push_back(char(character));
    }
    reply.found = reply.text.size() >= kIdentifyFoundLength;
    if (reply.found)
        SendAcknowledgement(port);
    return reply;
}

void CartridgeProtocol::SendAcknowledgement(SerialPort& port) {
    const std::uint8_t acknowledgement = kAcknowledgement;
    port.Write(&acknowledgement, 1);
}
