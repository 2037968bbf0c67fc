// What identification learns from the file alone; also the whole of it in a build without the database.
#include "catalogue/IdentifyRom.h"

#include "catalogue/RomChoiceView.h"
#include "catalogue/RomFingerprint.h"
#include "database/RomInfoView.h"
#include "platform/RegularFile.h"

std::uint64_t ShowRomFile(const std::string& path, RomChoiceView& romPage, RomInfoView& infoPage) {
    const std::uint64_t size = FileSizeOf(path);
    romPage.SetRomPath(path);
    romPage.SetRomSizeText(std::to_string(size) + " Bytes.");
    infoPage.CurrentRecord()[RomColumn::MD5] = FingerprintFile(path);
    return size;
}
