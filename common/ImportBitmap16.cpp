/*
 * Turns a picture file into the 16-colour bitmap that an import places into an entry, and refuses
 * what the entry cannot take. ImportBitmap16 reads and decodes the file. It turns each read status
 * into a message and a return code, or throws for a damaged file. ImportDecodedPicture then checks
 * format and size and builds the result in one of three ways: a BMP as decoded, a PNG within
 * indices 0-15 cut to its top-left part, or a PNG fitted by colour into the current palette.
 * `picture` is assigned only on the paths that return 0.
 */
#include "common/ImportBitmap16.h"

#include <array>
#include <cstdint>
#include <utility>

#include "common/GameBmp.h"
#include "common/GeneralError.h"
#include "common/ImageFile.h"
#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/PictureFit.h"

namespace common {

namespace {

// Each message is the file's name followed by one of these.
constexpr char kCannotAccess[] = " にアクセスできません。";
constexpr char kUnsupportedFormat[] = " は対応していない画像形式です。";
constexpr char kNot16Colors[] = " は16色ビットマップではありません。";
constexpr char kTooSmall[] = " はビットマップサイズが異なります。";
constexpr char kCannotRead[] = " を読み込めません。";

std::string TooManyColors(int count) {
    return " は16色を超えています。(" + std::to_string(count) + "色)";
}

// Reads back the RGB colours that `palette` shows through a 4-bit bitmap's colour table. A 0x0
// bitmap is enough, since only its table is used. First16Part takes these colours for the slots
// that a shorter PLTE leaves empty.
std::array<RgbQuad, 16> ColorsOf(const ConsolePalette& palette) {
    Bitmap shown(PixelFormat::k4Bit, 0, 0);
    PaletteToBitmap(kDepth4Bit, palette.data(), shown);
    std::array<RgbQuad, 16> colors{};
    shown.GetColorTable(0, 16, colors.data());
    return colors;
}

}  // namespace

int ImportBitmap16(UserInteraction& ui, const std::string& path, int width, int height,
                   const ConsolePalette& current, Bitmap& picture) {
    // Every message begins with the file's name, not its full path.
    const std::string name = FileNameOf(path);
    Picture loaded;
    const ImageResult read = LoadImageFile(path, loaded);
    switch (read.status) {
        case ImageStatus::kOk:
            break;
        case ImageStatus::kCannotOpen:
            ShowMessageBox(ui, name + kCannotAccess, kError);
            return -1;
        case ImageStatus::kUnsupported:
            ShowMessageBox(ui, name + kUnsupportedFormat, kError);
            return -2;
        case ImageStatus::kMalformed:
            // A damaged file is no refusal the page can explain; it ends the user's action.
            throw GeneralError(name + kCannotRead + read.cause);
    }
    // `loaded` is moved along because the decoded bitmap may end up moved into `picture`.
    return ImportDecodedPicture(ui, name, std::move(loaded), width, height, current, picture);
}

int ImportDecodedPicture(UserInteraction& ui, const std::string& name, Picture loaded, int width,
                         int height, const ConsolePalette& current, Bitmap& picture) {
    const Bitmap& bitmap = loaded.bitmap;
    // Only a BMP must already be 4 bits a pixel; a PNG of any depth goes on to the colour checks
    // below.
    if (loaded.format == ImageFormat::kBmp && bitmap.Format() != PixelFormat::k4Bit) {
        ShowMessageBox(ui, name + kNot16Colors, kError);
        return -2;
    }
    // A larger picture passes, and only its top-left width x height part is used later.
    if (bitmap.Width() < width || bitmap.Height() < height) {
        ShowMessageBox(ui, name + kTooSmall, kError);
        return -3;
    }
    // A BMP is handed over whole, keeping its own size and colour table.
    if (loaded.format == ImageFormat::kBmp) {
        picture = std::move(loaded.bitmap);
        return 0;
    }
    // A PNG whose part uses indices 0-15 only keeps those indices, with no colour matching.
    if (UsesFirst16Indices(loaded, width, height)) {
        picture = First16Part(loaded, width, height, ColorsOf(current));
        return 0;
    }
    // Otherwise the part's colours are matched into `current`, and a failed fit reports its
    // colorCount in the message.
    const ColorFit fit = FitByColor(loaded, width, height, current);
    if (!fit.Fits()) {
        ShowMessageBox(ui, name + TooManyColors(fit.colorCount), kError);
        return -2;
    }
    picture = FittedPart(fit, width, height);
    return 0;
}

}  // namespace common
