// Importing the viewer's 256 x 200 sheet into a palette that holds its colours (the common case:
// a sheet exported and edited in a paint program that reordered the colour table), beside the
// colour-matching block copy the import used before and Qt's mapping onto a colour table.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "common/Bitmap.h"
#include "common/GameBmp.h"
#include "common/IndexedImport.h"

#if __has_include(<QImage>)
#include <QImage>
#endif

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 200;

common::ConsolePalette GamePalette() {
    common::ConsolePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 2047 | (i % 4 == 0 ? 0x8000 : 0));
    }
    return palette;
}

// The sheet as a paint program saves it: the game palette's colours one entry further on.
common::Bitmap ReorderedPicture() {
    const auto palette = GamePalette();
    common::ConsolePalette moved{};
    for (std::size_t i = 0; i < moved.size(); ++i) {
        moved[(i + 1) % 16] = palette[i];
    }
    common::Bitmap picture(common::PixelFormat::k4Bit, kWidth, kHeight);
    common::PaletteToBitmap(common::kDepth4Bit, moved.data(), picture);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            picture.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 7 + y * 3 + 1) % 16));
        }
    }
    return picture;
}

void BM_ImportIndexedPicture(benchmark::State& state) {
    const common::Bitmap picture = ReorderedPicture();
    const auto palette = GamePalette();
    for (auto _ : state) {
        auto imported =
            common::ImportIndexedPicture(picture, kWidth, kHeight, palette, common::StpRule::kKeep);
        benchmark::DoNotOptimize(imported->pixels.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ImportIndexedPicture);

// The replaced way: the target takes the palette, the pixels are matched to it by colour.
void BM_CopyRectByColor(benchmark::State& state) {
    const common::Bitmap picture = ReorderedPicture();
    const auto palette = GamePalette();
    for (auto _ : state) {
        common::Bitmap target(common::PixelFormat::k4Bit, kWidth, kHeight);
        common::PaletteToBitmap(common::kDepth4Bit, palette.data(), target);
        common::CopyRectByColor(picture, 0, 0, kWidth, kHeight, target, 0, 0);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CopyRectByColor);

#if __has_include(<QImage>)
// Qt's way: the picture converted onto the target colour table.
void BM_QImageOntoColorTable(benchmark::State& state) {
    const common::Bitmap picture = ReorderedPicture();
    const auto palette = GamePalette();
    QImage source(kWidth, kHeight, QImage::Format_Indexed8);
    QList<QRgb> sourceTable(16);
    QList<QRgb> targetTable(16);
    for (int i = 0; i < 16; ++i) {
        common::RgbQuad entry;
        picture.GetColorTable(i, 1, &entry);
        sourceTable[i] = qRgb(entry.red, entry.green, entry.blue);
        std::uint8_t red, green, blue;
        common::ConsoleColorToRgb(palette[static_cast<std::size_t>(i)], red, green, blue);
        targetTable[i] = qRgb(red, green, blue);
    }
    source.setColorTable(sourceTable);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            source.scanLine(y)[x] = static_cast<uchar>(picture.PixelValue(x, y));
        }
    }
    for (auto _ : state) {
        // Qt maps colours, not indices: the picture's colours first, then onto the table.
        QImage mapped =
            source.convertToFormat(QImage::Format_RGB32)
                .convertToFormat(QImage::Format_Indexed8, targetTable, Qt::ThresholdDither);
        benchmark::DoNotOptimize(mapped.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_QImageOntoColorTable);
#endif

}  // namespace

BENCHMARK_MAIN();
