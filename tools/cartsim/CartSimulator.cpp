/*
 * Plays the cartridge's half of the protocol, fed one byte at a time. Receive gathers bytes in
 * m_frame until FrameSize is reached; CompleteFrame then calls the answer function for the
 * command, which logs the frame and returns the bytes to send. m_acknowledgementDue carries over
 * from an answer to the next byte, because the host's acknowledgement has the same value as a lead
 * byte. A one-time delay is left in m_holdMs for the caller to collect with TakeHoldMs after
 * Receive.
 */
#include "CartSimulator.h"

#include "CartWire.h"

#include <algorithm>
#include <cstdio>

using namespace CartWire;

namespace {

std::string Hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string AnswerText(const std::vector<std::uint8_t>& answer) {
    return answer.empty() ? "none" : Hex(answer.front());
}

} // namespace

CartSimulator::CartSimulator(CartSimOptions options, std::vector<std::uint8_t> flash, FrameLogger log,
                             SectorWritten sectorWritten)
    : m_options(std::move(options)), m_flash(std::move(flash)), m_log(std::move(log)),
      m_sectorWritten(std::move(sectorWritten)) {
    // Pads a short or empty image with erased bytes and cuts a long one, so each sector below
    // kSectors can be indexed without further checks.
    m_flash.resize(kFlashBytes, 0xFF);
}

std::vector<std::uint8_t> CartSimulator::Receive(std::uint8_t byte) {
    if (m_frame.empty()) {
        // The flag lasts for one byte. A 0x01 arriving now is the acknowledgement and opens no
        // frame; another value falls through and is logged as stray.
        if (m_acknowledgementDue) {
            m_acknowledgementDue = false;
            if (byte == kHostAck) {
                m_log("ack");
                return {};
            }
        }
        if (byte != kLead) {
            m_log("stray " + Hex(byte));
            return {};
        }
    }
    m_frame.push_back(byte);
    // FrameSize reads the command at index 1, so it may be asked only from the second byte on; the
    // size tests here and below come first for that reason.
    if (m_frame.size() == 2 && FrameSize() == 0) {
        m_log("unknown command=" + Hex(byte));
        m_frame.clear();
        return {};
    }
    if (m_frame.size() < 2 || m_frame.size() < FrameSize())
        return {};
    // The answer functions read m_frame, so it is cleared only afterwards.
    std::vector<std::uint8_t> answer = CompleteFrame();
    m_frame.clear();
    if (m_options.silent) {
        m_acknowledgementDue = false;
        return {};
    }
    return answer;
}

void CartSimulator::DropPartialFrame() {
    if (m_frame.empty())
        return;
    m_log("incomplete");
    m_frame.clear();
}

std::size_t CartSimulator::FrameSize() const {
    switch (m_frame[1]) {
    case kIdentify:
        return kIdentifyBytes;
    case kWrite:
        return kWriteBytes;
    case kRead:
        return kReadBytes;
    default:
        return 0;
    }
}

std::vector<std::uint8_t> CartSimulator::CompleteFrame() {
    switch (m_frame[1]) {
    case kIdentify:
        return AnswerIdentify();
    case kWrite:
        return AnswerWrite();
    default:
        return AnswerRead();
    }
}

std::vector<std::uint8_t> CartSimulator::AnswerIdentify() {
    m_log("identify");
    // Filling with the status byte sets the first one; the text then overwrites the rest.
    std::vector<std::uint8_t> answer(1 + m_options.replyText.size(), kIdentifyStatus);
    std::ranges::copy(m_options.replyText, answer.begin() + 1);
    if (m_options.replyTerminated)
        answer.push_back(0);
    // The host acknowledges a reply it counts as a cartridge's.
    m_acknowledgementDue = !m_options.silent && m_options.replyText.size() >= 10;
    return answer;
}

std::vector<std::uint8_t> CartSimulator::AnswerWrite() {
    const int sector = m_frame[2] << 8 | m_frame[3];
    const std::uint8_t deviceCode = m_frame[4];
    const std::uint8_t checksum = m_frame[kWriteBytes - 1];
    // Covers the sector number, the device code and the data: 3 + 256 bytes from index 2, leaving
    // out lead and command.
    const bool good = Checksum(std::span(m_frame).subspan(2, 3 + kSectorBytes)) == checksum;

    // Frames with a bad checksum count too, and reads in between do not break the row. With
    // answerOnSending at 3, sendings 1 and 2 go unanswered, the third is answered, and the reset
    // to 0 makes the next one count as 1.
    m_sendingsInARow = sector == m_lastWriteSector ? m_sendingsInARow + 1 : 1;
    m_lastWriteSector = sector;
    std::vector<std::uint8_t> answer;
    if (m_sendingsInARow >= m_options.answerOnSending && !m_options.silentAt.contains(sector)) {
        m_sendingsInARow = 0;
        // Later rules override earlier ones: the general answer, then the sector's own, then the
        // refusal of a bad checksum or sector, which no option can mask.
        std::uint8_t byte = m_options.writeAnswer;
        if (const auto found = m_options.answerAt.find(sector); found != m_options.answerAt.end())
            byte = found->second;
        if (!good || sector >= kSectors)
            byte = kNotWritten;
        if (byte != kNotWritten && !m_options.silent && !m_options.unprogrammableAt.contains(sector)) {
            const auto data = std::span(m_frame).subspan(5, kSectorBytes);
            std::ranges::copy(data, m_flash.begin() + std::ptrdiff_t(sector) * kSectorBytes);
            // The span points into m_frame, which is cleared once the answer is complete, so the
            // callback must not keep it.
            m_sectorWritten(sector, data);
        }
        answer.push_back(byte);
        if (const auto late = m_options.lateOnceAt.find(sector); late != m_options.lateOnceAt.end()) {
            m_holdMs = late->second;
            // Erasing the entry is what limits the delay to the sector's first answered write.
            m_options.lateOnceAt.erase(late);
        }
    }
    m_log("write sector=" + std::to_string(sector) + " device=" + std::to_string(deviceCode) +
          " checksum=" + Hex(checksum) + (good ? " good" : " bad") +
          " answer=" + (m_options.silent ? "none" : AnswerText(answer)));
    return answer;
}

std::vector<std::uint8_t> CartSimulator::AnswerRead() {
    const int sector = m_frame[2] << 8 | m_frame[3];
    const std::uint8_t checksum = m_frame[4];
    // A read's checksum covers just the two sector bytes: sector 0x0102 needs 0x03.
    const bool good = std::uint8_t(m_frame[2] ^ m_frame[3]) == checksum;

    std::vector<std::uint8_t> answer;
    const auto answerAt = m_options.answerAt.find(sector);
    if (!good || sector >= kSectors) {
        answer.push_back(kReadRefused);
    } else if (answerAt != m_options.answerAt.end()) {
        answer.push_back(answerAt->second);
    } else {
        m_acknowledgementDue = !m_options.silent;
        if (m_options.stallReadAt.contains(sector)) {
            answer.push_back(kReadFollows);
        } else {
            const auto data = std::span(m_flash).subspan(std::size_t(sector) * kSectorBytes, kSectorBytes);
            answer.resize(1 + kSectorBytes + 1);
            answer[0] = kReadFollows;
            std::ranges::copy(data, answer.begin() + 1);
            // Erasing uses up the fault. The change is made to the copy, not the flash, and before
            // the checksum is computed, so the checksum fits the wrong data.
            if (m_options.misreadOnceAt.erase(sector) != 0)
                answer[1] ^= 0xFF;
            answer.back() = Checksum(std::span(answer).subspan(1, kSectorBytes));
            // Inverting the finished checksum guarantees a mismatch with the data sent.
            if (m_options.badReadChecksumAt.contains(sector))
                answer.back() ^= 0xFF;
        }
    }
    m_log("read sector=" + std::to_string(sector) + " checksum=" + Hex(checksum) + (good ? " good" : " bad") +
          " answer=" + (m_options.silent ? "none" : AnswerText(answer)));
    return answer;
}
