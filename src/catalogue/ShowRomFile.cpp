#include "catalogue/ShowRomFile.h"

#include "catalogue/RomFingerprint.h"
#include "catalogue/RomChoiceView.h"
#include "database/RomInfoView.h"
#include "platform/FileSize.h"

std::uint64_t ShowRomFile(const std::string& path, RomChoiceView& romPage, RomInfoView& infoPage) {
    const std::uint64_t size = FileSizeOf(path);
    romPage.SetRomPath(path);
    romPage.SetRomSizeText(std::to_string(size) + " Bytes.");
    infoPage.CurrentRecord()[RomColumn::MD5] = FingerprintFile(path);
    return size;
}
