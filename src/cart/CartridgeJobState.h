#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// What the download and verify jobs share for the whole run: the image buffers and the job flags.
/// The application owns one and hands it to both jobs.
struct CartridgeJobState {
    static constexpr std::size_t kImageBufferSize = 530000;
    /// Room for whole sectors: the last sector of a 530000-byte image reaches 176 bytes beyond it.
    static constexpr std::size_t kImageBufferCapacity = (kImageBufferSize + 255) / 256 * 256;

    /// The image being sent or verified; zeros beyond the image's end during a job.
    std::vector<std::uint8_t> ImageBuffer = std::vector<std::uint8_t>(kImageBufferCapacity);
    /// What the cartridge is believed to hold, flash byte by flash byte.
    std::vector<std::uint8_t> LastImageBuffer = std::vector<std::uint8_t>(kImageBufferSize);
    /// Set by a click on a button that reads "Abort."; the running job ends after its sector.
    bool AbortRequested = false;
    /// A download runs and its button offers to abort it; a click then asks it to end.
    bool DownloadRunning = false;
    /// A verify runs and its button offers to abort it; a click then asks it to end.
    bool VerifyRunning = false;
    /// Set by a verify that found differing data; the Download button then runs the job again.
    bool RetryRequested = false;
    /// The ROM path of the latest download that got past its checks (seeded from LastBin).
    std::string LastDownloadedPath;
    /// Set when a download sends its first frame: from then on the cartridge may differ from before.
    bool FrameSent = false;
    /// True while a job's own file chooser is open: starts from inside it (Auto download) are
    /// ignored, as the job downloads the chosen file itself.
    bool JobFileChooserOpen = false;
};
