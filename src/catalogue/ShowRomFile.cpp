#include "catalogue/ShowRomFile.h"

#include "catalogue/RomFingerprint.h"
#include "catalogue/RomChoicePort.h"
#include "catalogue/RomInfoPort.h"
#include "platform/FileSize.h"

std::uint64_t ShowRomFile(const std::string& path, RomChoicePort& romPage, RomInfoPort& infoPage) {
    const std::uint64_t size = FileSizeOf(path);
    romPage.SetRomPath(path);
    romPage.SetRomSizeText(std::to_string(size) + " Bytes.");
    infoPage.CurrentRecord()[RomColumn::MD5] = FingerprintFile(path);
    return size;
}
