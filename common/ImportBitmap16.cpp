#include "common/ImportBitmap16.h"

#include <utility>

#include "common/BmpFile.h"
#include "common/GeneralError.h"
#include "common/MyIO.h"
#include "common/Paths.h"

namespace common {

int ImportBitmap16(UserInteraction& ui, const std::string& path, int width, int height,
                   Bitmap& picture) {
    const std::string name = FileNameOf(path);
    Bitmap loaded;
    const BmpResult read = LoadBmpFile(path, loaded);
    if (read.status == BmpStatus::kCannotOpen) {
        ShowMessageBox(ui, name + " にアクセスできません。", kError);
        return -1;
    }
    if (!read.ok()) {
        // A damaged file is no refusal the page can explain; it ends the user's action.
        throw GeneralError(name + ": " + read.cause);
    }
    return ImportDecodedBitmap16(ui, name, std::move(loaded), width, height, picture);
}

int ImportDecodedBitmap16(UserInteraction& ui, const std::string& name, Bitmap loaded, int width,
                          int height, Bitmap& picture) {
    if (loaded.Format() != PixelFormat::k4Bit) {
        ShowMessageBox(ui, name + " は16色ビットマップではありません。", kError);
        return -2;
    }
    if (loaded.Width() < width || loaded.Height() < height) {
        ShowMessageBox(ui, name + " はビットマップサイズが異なります。", kError);
        return -3;
    }
    picture = std::move(loaded);
    return 0;
}

}  // namespace common
