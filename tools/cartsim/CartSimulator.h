#pragma once
#include "CartSimOptions.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

/// The cartridge's side of the frame protocol, byte by byte: takes what the host sends, says what to
/// answer, holds the flash and reports every frame it received.
class CartSimulator {
public:
    using FrameLogger = std::function<void(const std::string& line)>;
    using SectorWritten = std::function<void(int sector, std::span<const std::uint8_t> data)>;

    CartSimulator(CartSimOptions options, std::vector<std::uint8_t> flash, FrameLogger log,
                  SectorWritten sectorWritten);

    /// Takes one byte from the host; returns what to answer once it completed a frame (often nothing).
    std::vector<std::uint8_t> Receive(std::uint8_t byte);
    /// Forgets a frame the host left unfinished.
    void DropPartialFrame();
    bool InFrame() const { return !m_frame.empty(); }
    /// How long the answer just returned is to be held back (0: not at all); asks only once.
    int TakeHoldMs() { return std::exchange(m_holdMs, 0); }

private:
    std::vector<std::uint8_t> CompleteFrame();
    std::vector<std::uint8_t> AnswerIdentify();
    std::vector<std::uint8_t> AnswerWrite();
    std::vector<std::uint8_t> AnswerRead();
    std::size_t FrameSize() const;

    CartSimOptions m_options;
    std::vector<std::uint8_t> m_flash;
    FrameLogger m_log;
    SectorWritten m_sectorWritten;
    std::vector<std::uint8_t> m_frame;
    bool m_acknowledgementDue = false;
    int m_lastWriteSector = -1;
    int m_sendingsInARow = 0;
    int m_holdMs = 0;
};
