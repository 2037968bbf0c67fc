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

AnswerByte CartridgeProtocol::SendSector(std::uint16_t sector, Sector data, SerialPort& port,
                                         const std::function<bool()>& goOn) {
    AnswerByte answer;
    for (int sending = 0; sending < kSendings; ++sending) {
        if (sending > 0 && goOn && !goOn())
            break;
        WriteSector(sector, data, port);
        answer = ReadAnswerByte(port);
        if (!answer.received)
            answer = ReadAnswerByte(port);
        if (answer.received)
            break;
    }
    return answer;
}

int CartridgeProtocol::ReadSector(std::uint16_t sector, std::span<std::uint8_t, kSectorSize> destination,
                                  SerialPort& port) {
    const ReadRequest request = BuildReadRequest(sector);
    port.DiscardInput(); // a late block of an earlier request is not this sector's
    port.Write(request.data(), request.size());

    const AnswerByte answer = ReadAnswerByte(port);
    if (answer.byte != kReadAccepted)
        return answer.byte == 0 ? kCommandCorrupted : kCannotCommunicate;

    std::array<std::uint8_t, kReadBlockSize> block{};
    const int received = port.Read(block.data(), block.size(), kSectorBlockTimeoutMs);
    // Acknowledged whatever came, so that the cartridge is ready for the next request.
    SendAcknowledgement(port);
    if (received <= 0)
        return kBlockMissing;
    const auto data = std::span(block).first<kSectorSize>();
    if (XorChecksum(data) != block[kSectorSize])
        return kChecksumWrong;
    std::ranges::copy(data, destination.begin());
    return received - 1;
}

IdentifyReply CartridgeProtocol::Identify(SerialPort& port) {
    const std::array<std::uint8_t, 2> request{kLeadByte, kIdentifyCommand};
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
