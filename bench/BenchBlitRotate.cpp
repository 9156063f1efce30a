// The viewer's 32-bit blit and rotation against what QPainter costs for the same pictures:
// mirrored rectangles into a clip, and turns into the 80 x 80 clip and the largest target
// (1,500 x 1,500), all without smoothing; each on its own and then both in turn (BM_Paired*).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "common/Bitmap.h"
#include "viewer/core/MyBMP.h"

#if __has_include(<QPainter>)
#include <QImage>
#include <QPainter>
#include <QTransform>
#endif

namespace {

// Four bytes per pixel, the low byte of value first and the fourth byte always 0. Every column
// with x % 7 == 0 is all zero, the colour the benchmarks leave out; elsewhere value is 0x00010203
// times (x + 3y), so pixel (1, 0) gets the bytes 03 02 01 00.
common::Bitmap Pattern(int width, int height) {
    common::Bitmap bitmap(common::PixelFormat::k32Bit, width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value =
                (x % 7 == 0) ? 0u : 0x00010203u * static_cast<std::uint32_t>(x + 3 * y);
            row[4 * x] = static_cast<std::uint8_t>(value);
            row[4 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            row[4 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            row[4 * x + 3] = 0;
        }
    }
    return bitmap;
}

// Eight rectangles of 32 x 48 from the sheet, every other one mirrored both ways, black left out.
void BM_BltBitmap32Mirrored(benchmark::State& state) {
    // Sheet and clip are made once outside the timed loop; the clip is drawn over again in every
    // iteration and never cleared.
    const common::Bitmap sheet = Pattern(256, 200);
    common::Bitmap clip(common::PixelFormat::k32Bit, 80, 80);
    for (auto _ : state) {
        // Rectangle i starts at (32i, 8i) in the sheet and lands at (4i, 2i) in the clip: for i =
        // 7 that is (224, 56) to (256, 104) in the 256 x 200 sheet and (28, 14) to (60, 62) in the
        // 80 x 80 clip, so every copy stays inside both. Odd i sets both mirror flags.
        for (int i = 0; i < 8; ++i) {
            viewer::BltBitmap32(sheet, 32 * i, 8 * i, 32, 48, true, 0, i % 2 != 0, i % 2 != 0, clip,
                                4 * i, 2 * i);
        }
        // Marks the clip's pixels as used so that the compiler cannot drop the copies.
        benchmark::DoNotOptimize(clip.Bits());
    }
}
BENCHMARK(BM_BltBitmap32Mirrored);

// Turns the whole source by 33.75 degrees about its centre onto the target's centre, both size x
// size; for size 80 the centre is (40, 40). Items are target pixels, 2,250,000 per iteration at
// 1,500.
void RotateInto(benchmark::State& state, int size) {
    const common::Bitmap source = Pattern(size, size);
    common::Bitmap target(common::PixelFormat::k32Bit, size, size);
    for (auto _ : state) {
        viewer::RotateBitmap32(source, size / 2, size / 2, 33.75f, true, 0, target, size / 2,
                               size / 2);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void BM_RotateBitmap32(benchmark::State& state) {
    RotateInto(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RotateBitmap32)->Arg(80)->Arg(1500);

#if __has_include(<QPainter>)

// Pattern's picture in premultiplied ARGB: QRgb keeps blue in its low byte like Pattern's first
// byte, and alpha FF makes the other pixels opaque. The x % 7 columns become 0, fully transparent,
// which premultiplied storage allows because their colour bytes are 0 too.
QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Black pixels as transparent ones: QPainter has no colour key.
            row[x] = (x % 7 == 0)
                         ? 0u
                         : (0xFF000000u | (0x00010203u * static_cast<std::uint32_t>(x + 3 * y)));
        }
    }
    return image;
}

void BM_QPainterMirrored(benchmark::State& state) {
    const QImage sheet = PatternImage(256, 200);
    QImage clip(80, 80, QImage::Format_ARGB32_Premultiplied);
    // Filled once so that the clip starts with defined, opaque pixels; it is painted over in every
    // iteration.
    clip.fill(Qt::black);
    for (auto _ : state) {
        // The painter is begun and ended inside the loop, so its set-up counts in the time.
        QPainter painter(&clip);
        for (int i = 0; i < 8; ++i) {
            // copy and mirrored each make a new image, and those allocations are part of Qt's
            // measured cost.
            const QImage part = sheet.copy(32 * i, 8 * i, 32, 48);
            painter.drawImage(4 * i, 2 * i, i % 2 != 0 ? part.mirrored(true, true) : part);
        }
        painter.end();
        benchmark::DoNotOptimize(clip.bits());
    }
}
BENCHMARK(BM_QPainterMirrored);

void BM_QPainterRotate(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const QImage source = PatternImage(size, size);
    QImage target(size, size, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    QTransform turn;
    // Moves the centre to the origin, turns, then moves it back, so the turn is about (size/2,
    // size/2) as in RotateInto; for the even sizes 80 and 1500, size / 2.0 equals the integer size
    // / 2.
    turn.translate(size / 2.0, size / 2.0).rotate(33.75).translate(-size / 2.0, -size / 2.0);
    for (auto _ : state) {
        QPainter painter(&target);
        // Off so that Qt takes nearest pixels instead of filtering, keeping both sides unsmoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setTransform(turn);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_QPainterRotate)->Arg(80)->Arg(1500);

// Ours and Qt's in turn within every iteration, so that a slow spell of a shared machine falls on
// both: the ratio of the two sums holds far better than that of two benchmarks run one after
// the other. Reported as counters: microseconds per call of each and their ratio.
template <typename Ours, typename Theirs>
void Paired(benchmark::State& state, Ours ours, Theirs theirs) {
    using Clock = std::chrono::steady_clock;
    // Both sums grow across all iterations; the benchmark's own timer covers both halves plus the
    // clock reads.
    Clock::duration oursTime{};
    Clock::duration qtTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        theirs();
        // Qt's interval is closed right after theirs returns, before ours is added up, so that
        // addition is not charged to Qt.
        qtTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    const double oursMicros = std::chrono::duration<double, std::micro>(oursTime).count();
    const double qtMicros = std::chrono::duration<double, std::micro>(qtTime).count();
    // kAvgIterations divides each sum by the iteration count: 300 us and 600 us over 100
    // iterations report 3 and 6 microseconds per call and a ratio of 0.5.
    state.counters["ours_us"] = benchmark::Counter(oursMicros, benchmark::Counter::kAvgIterations);
    state.counters["qt_us"] = benchmark::Counter(qtMicros, benchmark::Counter::kAvgIterations);
    state.counters["ours/qt"] = oursMicros / qtMicros;
}

void BM_PairedMirrored(benchmark::State& state) {
    // Both sides get the sheet pattern, clip size and eight rectangles of the single benchmarks,
    // so each sum matches one of those.
    const common::Bitmap sheet = Pattern(256, 200);
    common::Bitmap clip(common::PixelFormat::k32Bit, 80, 80);
    const QImage qtSheet = PatternImage(256, 200);
    QImage qtClip(80, 80, QImage::Format_ARGB32_Premultiplied);
    qtClip.fill(Qt::black);
    Paired(
        state,
        [&] {
            for (int i = 0; i < 8; ++i) {
                viewer::BltBitmap32(sheet, 32 * i, 8 * i, 32, 48, true, 0, i % 2 != 0, i % 2 != 0,
                                    clip, 4 * i, 2 * i);
            }
            benchmark::DoNotOptimize(clip.Bits());
        },
        [&] {
            QPainter painter(&qtClip);
            for (int i = 0; i < 8; ++i) {
                const QImage part = qtSheet.copy(32 * i, 8 * i, 32, 48);
                painter.drawImage(4 * i, 2 * i, i % 2 != 0 ? part.mirrored(true, true) : part);
            }
            painter.end();
            benchmark::DoNotOptimize(qtClip.bits());
        });
}
BENCHMARK(BM_PairedMirrored);

void BM_PairedRotate(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const common::Bitmap source = Pattern(size, size);
    common::Bitmap target(common::PixelFormat::k32Bit, size, size);
    const QImage qtSource = PatternImage(size, size);
    QImage qtTarget(size, size, QImage::Format_ARGB32_Premultiplied);
    qtTarget.fill(Qt::black);
    QTransform turn;
    // The same turn as in BM_QPainterRotate, built once outside the loop.
    turn.translate(size / 2.0, size / 2.0).rotate(33.75).translate(-size / 2.0, -size / 2.0);
    Paired(
        state,
        [&] {
            viewer::RotateBitmap32(source, size / 2, size / 2, 33.75f, true, 0, target, size / 2,
                                   size / 2);
            benchmark::DoNotOptimize(target.Bits());
        },
        [&] {
            QPainter painter(&qtTarget);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setTransform(turn);
            painter.drawImage(0, 0, qtSource);
            painter.end();
            benchmark::DoNotOptimize(qtTarget.bits());
        });
}
BENCHMARK(BM_PairedRotate)->Arg(80)->Arg(1500);

#endif

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
