#pragma once

/// How a download or verify ended; the status strip's text says the same for people.
enum class JobOutcome {
    Completed,         ///< every sector sent ("Download complete.") or read back equal ("Verify OK.")
    Aborted,           ///< ended by Abort (or the window closing) after a sector
    TransmissionError, ///< the cartridge missed or refused a sector, or a read-back failed
    VerifyMismatch,    ///< the cartridge holds other data than the ROM file
    NoCartridge,       ///< no cartridge answered on any port
    NoFileChosen,      ///< no ROM path, and the job's own file chooser was cancelled
    FileNotFound,      ///< the ROM file could not be opened ("File Not Found.")
    Refused,           ///< the image is too large or needs a bankswitching scheme first, or the
                       ///< marker of the last job cannot be changed
    AbortRequested,    ///< the click asked the job already running to end
    Ignored,           ///< started from inside the job's own file chooser
};
