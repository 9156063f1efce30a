// Reading and writing the viewer's sheet (256 x 200 at 4 bits) as PNG, with Qt's PNG reader and
// writer beside ours on the same picture where Qt is built.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "common/Bitmap.h"
#include "common/PngFile.h"

#if __has_include(<QImage>)
#include <QBuffer>
#include <QImage>
#define VQ_BENCH_WITH_QT 1
#endif

namespace {

using common::Bitmap;
using common::PixelFormat;
using common::RgbQuad;

// The sheet with a pattern that is not one long run and 16 distinct colours.
Bitmap Sheet() {
    // A 4-bit indexed bitmap of 256 x 200; the 16 table entries are set one at a time, and their
    // green values, 255 - i, differ for every index.
    Bitmap bitmap(PixelFormat::k4Bit, 256, 200);
    for (int i = 0; i < 16; ++i) {
        const RgbQuad entry{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                            static_cast<std::uint8_t>(i * 13), 0};
        bitmap.SetColorTable(i, 1, &entry);
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The value mixes x, y and x / 7 modulo 16, so neighbouring pixels differ: for
            // example, x = 8 and y = 1 give (24 + 5 + 1) % 16 = 14.
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 3 + y * 5 + x / 7) % 16));
        }
    }
    return bitmap;
}

const std::vector<std::uint8_t>& SheetPng() {
    // Encoded once, on the first call, by a function-local static; both decoders then read the
    // same bytes, and the encoding is kept out of their timed loops.
    static const std::vector<std::uint8_t> file = common::EncodePng(Sheet());
    return file;
}

void BM_DecodePng_Sheet4(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = SheetPng();
    // The picture is built once outside the loop, and every decode writes into it again.
    common::Picture picture;
    for (auto _ : state) {
        const common::ImageResult result = common::DecodePng(file, picture);
        benchmark::DoNotOptimize(result);
        // Marking the pixel memory as used keeps the compiler from dropping the decode's work.
        benchmark::DoNotOptimize(picture.bitmap.Bits());
    }
    // The items are pixels, 51,200 per iteration, so all four benchmarks report comparable pixel
    // rates.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 200);
}
BENCHMARK(BM_DecodePng_Sheet4);

void BM_EncodePng_Sheet4(benchmark::State& state) {
    const Bitmap sheet = Sheet();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = common::EncodePng(sheet);
        // Every iteration encodes the same picture, so the size kept from the last iteration is
        // the size of the file.
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 200);
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodePng_Sheet4);

#ifdef VQ_BENCH_WITH_QT
void BM_QImageLoadPng_Sheet4(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = SheetPng();
    QImage image;
    for (auto _ : state) {
        // Qt's reader gets the exact bytes our encoder wrote, so both decoders read identical
        // input.
        const bool ok = image.loadFromData(file.data(), static_cast<int>(file.size()), "PNG");
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 200);
}
BENCHMARK(BM_QImageLoadPng_Sheet4);

// Qt keeps the sheet as 8-bit indices with 16 colours and writes it at 4 bits, as we do.
void BM_QImageSavePng_Sheet4(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = SheetPng();
    QImage image;
    // The QImage is filled once, outside the timing, from the same encoded sheet.
    image.loadFromData(file.data(), static_cast<int>(file.size()), "PNG");
    qsizetype size = 0;
    for (auto _ : state) {
        // A fresh array and buffer each time, so every save starts from empty memory and the size
        // recorded is that of one file.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool ok = image.save(&buffer, "PNG");
        size = bytes.size();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256 * 200);
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_QImageSavePng_Sheet4);
#endif

}  // namespace

BENCHMARK_MAIN();
