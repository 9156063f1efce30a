#include "common/ImportBitmap16.h"

#include <array>
#include <cstdint>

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

// The colours, reduced to console precision, become the target's colour table; the pixels are
// matched against them by colour, so the target shows what the game will show.
void TakeIndexedPicture(const Bitmap& picture, Bitmap& target) {
    std::uint16_t palette[16] = {};
    BitmapToPalette(kDepth4Bit, picture, palette);
    PaletteToBitmap(kDepth4Bit, palette, target);
    CopyRectByColor(picture, 0, 0, target.Width(), target.Height(), target, 0, 0);
}

// Each pixel keeps its index; the colour table, reduced to console precision, becomes the
// target's.
void TakeByIndex(const Bitmap& part, Bitmap& target) {
    std::uint16_t palette[16] = {};
    BitmapToPalette(kDepth4Bit, part, palette);
    PaletteToBitmap(kDepth4Bit, palette, target);
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < target.Width(); ++x) {
            target.SetPixelValue(x, y, part.PixelValue(x, y));
        }
    }
}

int TakePng(UserInteraction& ui, const std::string& name, const Picture& picture, Bitmap& target) {
    const int width = target.Width();
    const int height = target.Height();
    if (UsesFirst16Indices(picture, width, height)) {
        std::array<RgbQuad, 16> current{};
        target.GetColorTable(0, 16, current.data());
        TakeByIndex(First16Part(picture, width, height, current), target);
        return 0;
    }
    std::array<std::uint16_t, 16> palette{};
    BitmapToPalette(kDepth4Bit, target, palette.data());
    const ColorFit fit = FitByColor(picture, width, height, palette);
    if (!fit.Fits()) {
        ShowMessageBox(ui, name + TooManyColors(fit.colorCount), kError);
        return -2;
    }
    PaletteToBitmap(kDepth4Bit, fit.palette.data(), target);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            target.SetPixelValue(x, y, fit.indices[at++]);
        }
    }
    return 0;
}

}  // namespace

int ImportBitmap16(UserInteraction& ui, const std::string& path, Bitmap& target) {
    const std::string name = FileNameOf(path);
    Picture picture;
    const ImageResult read = LoadImageFile(path, picture);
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
    const Bitmap& loaded = picture.bitmap;
    if (picture.format == ImageFormat::kBmp && loaded.Format() != PixelFormat::k4Bit) {
        ShowMessageBox(ui, name + kNot16Colors, kError);
        return -2;
    }
    if (loaded.Width() < target.Width() || loaded.Height() < target.Height()) {
        ShowMessageBox(ui, name + kTooSmall, kError);
        return -3;
    }
    if (picture.format == ImageFormat::kPng) {
        return TakePng(ui, name, picture, target);
    }
    TakeIndexedPicture(loaded, target);
    return 0;
}

}  // namespace common
