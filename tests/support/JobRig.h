#pragma once
#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/DownloadJob.h"
#include "cart/VerifyJob.h"
#include "support/FakeConnectionView.h"
#include "support/FakeJobOptions.h"
#include "support/FakeMessageBox.h"
#include "support/FakeProgressSink.h"
#include "support/FakeRomPage.h"
#include "support/FakeWriteBack.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// A download and a verify job wired to fakes of the window and to a simulated cartridge on Com1,
/// with a temporary start directory. MessagePump counts its calls and can act from inside the job.
class JobRig {
public:
    explicit JobRig(const std::vector<std::string>& cartridgeOptions = {},
                    const std::vector<std::uint8_t>& initialFlash = {});

    /// Writes a ROM file into the start directory and puts it on the page as identification would.
    std::string ChooseRom(const std::string& name, const std::vector<std::uint8_t>& bytes);
    /// Runs action once, from inside the message pump, at the first pump where when() holds.
    void AtPump(std::function<bool()> when, std::function<void()> action);
    /// The first moment the status strip shows text.
    std::function<bool()> WhenShown(const std::string& text);

    std::string LastImagePath() const { return startDirectory.File("LastImage.bin"); }
    std::vector<std::uint8_t> LastImage() const { return ReadFileBytes(LastImagePath()); }
    /// Whether another program could open the cartridge's port now.
    bool PortIsFree();
    /// What the rig's jobs work on, with folder as the start directory: jobs made with it run on the
    /// same cartridge and window from another working folder.
    CartridgeJobContext ContextIn(const std::string& folder);

    TempDir startDirectory;
    SimulatedCartridge cart;
    FakeConnectionView display;
    Stopwatch stopwatch;
    int pumps = 0;
    bool quitRequested = false;
    CartridgeLink link;
    CartridgeJobState state;
    FakeRomPage page;
    FakeProgressSink progress;
    FakeMessageBox messages;
    FakeJobOptions options;
    FakeWriteBack writeBack;
    VerifyJob verify;
    DownloadJob download;

private:
    bool Pump();

    std::function<bool()> m_when;
    std::function<void()> m_action;
};

/// Bytes that differ from sector to sector and from zero: n bytes starting at seed.
std::vector<std::uint8_t> PatternImage(std::size_t size, std::uint8_t seed = 1);
/// The 256 bytes of sector s of bytes (zeros past their end).
std::vector<std::uint8_t> SectorOf(const std::vector<std::uint8_t>& bytes, std::size_t s);
