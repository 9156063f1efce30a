// Reading BMP files and the colour-matching copy, with Qt's own BMP reader beside ours on the
// same bytes where Qt is built.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "common/Bitmap.h"
#include "common/BmpFile.h"

#if __has_include(<QImage>)
#include <QImage>
#define VQ_BENCH_WITH_QT 1
#endif

namespace {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;

// A sheet like the viewer's (256 x 200 at 4 bits) or a large 256-colour picture, with a
// pattern that is not one long run and a table of distinct colours.
Bitmap Picture(PixelFormat format, int width, int height, int shift = 0) {
    Bitmap bitmap(format, width, height);
    const int entries = bitmap.ColorTableSize();
    std::vector<RgbQuad> table(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const int j = (i + shift) % entries;
        table[static_cast<std::size_t>(i)] =
            RgbQuad{static_cast<std::uint8_t>(j * 7), static_cast<std::uint8_t>(255 - j),
                    static_cast<std::uint8_t>(j * 13), 0};
    }
    bitmap.SetColorTable(0, entries, table.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y,
                                 static_cast<std::uint32_t>((x * 3 + y * 5 + x / 7) % entries));
        }
    }
    return bitmap;
}

const std::vector<std::uint8_t>& Sheet4() {
    static const std::vector<std::uint8_t> file =
        common::EncodeBmp(Picture(PixelFormat::k4Bit, 256, 200));
    return file;
}

const std::vector<std::uint8_t>& Large8() {
    static const std::vector<std::uint8_t> file =
        common::EncodeBmp(Picture(PixelFormat::k8Bit, 1024, 1024));
    return file;
}

void Decode(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    Bitmap bitmap;
    for (auto _ : state) {
        const common::ImageResult result = common::DecodeBmp(file, bitmap);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}

void BM_DecodeBmp_Sheet4(benchmark::State& state) {
    Decode(state, Sheet4());
}
void BM_DecodeBmp_Large8(benchmark::State& state) {
    Decode(state, Large8());
}
BENCHMARK(BM_DecodeBmp_Sheet4);
BENCHMARK(BM_DecodeBmp_Large8);

#ifdef VQ_BENCH_WITH_QT
void QtDecode(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    QImage image;
    for (auto _ : state) {
        const bool ok = image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP");
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}

void BM_QImageLoad_Sheet4(benchmark::State& state) {
    QtDecode(state, Sheet4());
}
void BM_QImageLoad_Large8(benchmark::State& state) {
    QtDecode(state, Large8());
}
BENCHMARK(BM_QImageLoad_Sheet4);
BENCHMARK(BM_QImageLoad_Large8);
#endif

// The import's copy: the sheet into a bitmap whose table holds the same colours in another
// order, so that every pixel changes its index.
void BM_CopyRectByColor_Sheet4(benchmark::State& state) {
    const Bitmap source = Picture(PixelFormat::k4Bit, 256, 200);
    Bitmap target = Picture(PixelFormat::k4Bit, 256, 200, 5);
    for (auto _ : state) {
        common::CopyRectByColor(source, 0, 0, 256, 200, target, 0, 0);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 200);
}
BENCHMARK(BM_CopyRectByColor_Sheet4);

// The same copy starting at an odd column, where pixels do not pair up into whole bytes.
void BM_CopyRectByColor_Sheet4_OddColumn(benchmark::State& state) {
    const Bitmap source = Picture(PixelFormat::k4Bit, 256, 200);
    Bitmap target = Picture(PixelFormat::k4Bit, 256, 200, 5);
    for (auto _ : state) {
        common::CopyRectByColor(source, 1, 0, 255, 200, target, 0, 0);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 255 * 200);
}
BENCHMARK(BM_CopyRectByColor_Sheet4_OddColumn);

}  // namespace

BENCHMARK_MAIN();
