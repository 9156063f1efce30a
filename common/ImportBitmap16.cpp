#include "common/ImportBitmap16.h"

#include <cstdint>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/MyIO.h"
#include "common/Paths.h"

namespace common {

int ImportBitmap16(UserInteraction& ui, const std::string& path, Bitmap& target) {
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
    return ImportDecodedBitmap16(ui, name, loaded, target);
}

int ImportDecodedBitmap16(UserInteraction& ui, const std::string& name, const Bitmap& loaded,
                          Bitmap& target) {
    if (loaded.Format() != PixelFormat::k4Bit) {
        ShowMessageBox(ui, name + " は16色ビットマップではありません。", kError);
        return -2;
    }
    if (loaded.Width() < target.Width() || loaded.Height() < target.Height()) {
        ShowMessageBox(ui, name + " はビットマップサイズが異なります。", kError);
        return -3;
    }

    // The colours are reduced to console precision before the pixels are matched against them,
    // so the target shows what the game will show.
    std::uint16_t palette[16] = {};
    BitmapToPalette(kDepth4Bit, loaded, palette);
    PaletteToBitmap(kDepth4Bit, palette, target);
    CopyRectByColor(loaded, 0, 0, target.Width(), target.Height(), target, 0, 0);
    return 0;
}

}  // namespace common
