#include "app/CommandLineRun.h"

#include "app/WindowServices.h"
#include "catalogue/DetectScheme.h"
#include "pages/RomPage.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "shell/ExitStatus.h"
#include "ui/ConnectionStrip.h"
#include "ui/StatusProgressBar.h"
#include "ui/TextCodec.h"

#include <optional>

CommandLineOutcome RunCommandLineDownload(const CommandLineRequest& request, AppSettings& settings,
                                          RomPage& page, WindowServices& services,
                                          const ConnectionStrip& strip, bool cartridgeFound,
                                          bool romReadable) {
    page.SelectScheme(0);
    std::optional<int> detected;
    try {
        if (romReadable && settings.detectScheme == 1)
            detected = DetectFileScheme(request.romPath).position;
    } catch (const FileError&) {
        // The file went away since identification; the download reports it.
    }
    page.SelectScheme(CommandLineSchemePosition(request, FileSizeOf(request.romPath), detected));
    // A ROM file that could not be read is not sent; the window ends all the same.
    if (cartridgeFound && romReadable) {
        // The download runs with the command line's options; the check marks keep the stored ones.
        settings.autoVerify = request.autoVerifyRequest ? 1 : 0;
        settings.incrementalDownload = request.incrementalRequest ? 1 : 0;
        page.OnDownload();
        return {services.LastDownloadExitStatus(), TextCodec::FromQt(strip.Bar().WindowText())};
    }
    if (!romReadable)
        return {kExitFailure, services.LastFileError()};
    return {kExitNoCartridge, services.ConnectionMessage()};
}
