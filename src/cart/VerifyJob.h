#pragma once
#include "cart/CartridgeJobContext.h"
#include "cart/CartridgeProtocol.h"
#include "cart/CartridgeRecord.h"
#include "cart/JobOutcome.h"

#include <cstddef>
#include <string>

/// Reads the cartridge back sector by sector and compares it with the ROM file; the Verify button,
/// menu command 140 and Auto verify drive it.
class VerifyJob {
public:
    /// The most a verify takes from the ROM file: the capacity of ImageBuffer.
    static constexpr std::size_t kMaxImageSize = 530000;
    static constexpr int kPasses = 10;
    static constexpr int kReadsPerPass = 4;

    explicit VerifyJob(CartridgeJobContext context);

    /// Starts a verify, or, while a verify runs (its button reads "Abort."), asks the running one to end.
    JobOutcome RunVerify();

private:
    /// The Verify button's caption ("Abort." while running) and the running flag, set together.
    void ShowRunning(bool running);
    /// The buttons back to Verify and Download; passes the outcome on.
    JobOutcome ResetButtons(JobOutcome outcome);
    ReadResult ReadUntilIntact(std::uint16_t sector,
                               std::span<std::uint8_t, CartridgeFrames::kSectorSize> block, SerialPort& port);
    JobOutcome EndWith(JobOutcome outcome, const std::string& text, SerialPort& port);
    void Record(std::size_t sector, std::span<const std::uint8_t> block, bool equal);

    CartridgeJobContext m_context;
    CartridgeRecord m_record;
    bool m_recordChanged = false;
    CartridgeProtocol m_protocol;
};
