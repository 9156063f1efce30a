// The zoom window and the overview: all 2200 glyph thumbnails built, one changed thumbnail
// redrawn, and a 1000 x 800 zoom view repainted at 32x, each beside the plain Qt way of doing the
// same (a QImage filled pixel by pixel and kept as a pixmap; the whole picture drawn through a
// scaling painter with the full grid).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/BatchInteraction.h"
#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/qt/BitmapToQImage.h"
#include "common/qt/ZoomView.h"
#include "editor/core/Editor.h"
#include "editor/core/GlyphCodec.h"
#include "editor/window/ThumbnailModel.h"

namespace {

// A FONT page with a synthetic font open, as the overview sees it.
class OpenFont {
public:
    // The members are built in declaration order (stream, interaction, editor), so each one exists
    // before the member that refers to it.
    OpenFont() : ui_(messages_), editor_(ui_) {
        const auto path = std::filesystem::temp_directory_path() / "bench-views-FONT.BIN";
        // A synthetic file whose bytes vary, so the glyphs decoded from it are not all alike.
        std::vector<char> bytes(77000);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 37 + i / 35);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the editor opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        editor_.StartPages();
        // The queued path answers the open dialog raised by OpenGameFile; the file is deleted once
        // that call returns.
        ui_.QueueOpen(path.string());
        editor_.OpenGameFile(editor::kFontPage);
        std::filesystem::remove(path);
    }
    editor::Page& Page() { return editor_.GetPage(editor::kFontPage); }

    // A 10 x 14 glyph picture whose pixels depend on `seed`, as a BMP file.
    std::string WriteGlyphPicture(int seed) {
        common::Bitmap glyph(common::PixelFormat::k4Bit, editor::kGlyphWidth, editor::kGlyphHeight);
        const auto shades = editor::FontPalette();
        // The font palette becomes the glyph's 4-bit colour table, so the encoded BMP carries the
        // font's shades.
        common::PaletteToBitmap(common::kDepth4Bit, shades.data(), glyph);
        for (int y = 0; y < glyph.Height(); ++y) {
            for (int x = 0; x < glyph.Width(); ++x) {
                // Only values 0 to 3 are used, and the seed shifts the diagonal pattern, so seeds
                // 1 and 2 differ at every pixel.
                glyph.SetPixelValue(x, y, std::uint32_t((x + y + seed) % 4));
            }
        }
        // Each seed gets its own file name, so the two pictures of the redraw benchmark do not
        // overwrite each other.
        const auto path = std::filesystem::temp_directory_path() /
                          ("bench-views-glyph" + std::to_string(seed) + ".bmp");
        const std::vector<std::uint8_t> bytes = common::EncodeBmp(glyph);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    void Import(const std::string& picture) {
        ui_.QueueOpen(picture);
        // LoadBmpFile obtains the path through the open dialog, which the queued entry answers.
        Page().LoadBmpFile();
    }

private:
    std::ostringstream messages_;
    common::BatchInteraction ui_;
    editor::Editor editor_;
};

// Asking every row for its DecorationRole image makes the model hand over each thumbnail; the sum
// is reported as pixel_bytes.
std::size_t ThumbnailBytes(const editor::ThumbnailModel& model) {
    std::size_t bytes = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        bytes +=
            std::size_t(model.index(row).data(Qt::DecorationRole).value<QImage>().sizeInBytes());
    }
    return bytes;
}

void BM_GlyphThumbnails_Ours(benchmark::State& state) {
    OpenFont font;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new model on every iteration, so SyncFrom builds every thumbnail from nothing.
        editor::ThumbnailModel model;
        model.SyncFrom(font.Page());
        benchmark::DoNotOptimize(model.rowCount());
        // This runs inside the timed loop, so the DecorationRole lookup for every row is timed
        // too.
        bytes = ThumbnailBytes(model);
    }
    state.counters["pixel_bytes"] = double(bytes);
}
BENCHMARK(BM_GlyphThumbnails_Ours)->Unit(benchmark::kMillisecond);

// Each glyph decoded into a QImage by setPixel and kept as a pixmap.
void BM_GlyphThumbnails_Qt(benchmark::State& state) {
    OpenFont font;
    const auto shades = editor::FontPalette();
    // The palette is converted to Qt colours once, outside the timing, and shared by every glyph
    // image.
    QList<QRgb> colors;
    for (const std::uint16_t shade : shades) {
        std::uint8_t r = 0, g = 0, b = 0;
        common::ConsoleColorToRgb(shade, r, g, b);
        colors << qRgb(r, g, b);
    }
    const editor::GameBuffer& buffer = font.Page().Buffer();
    for (auto _ : state) {
        std::vector<QPixmap> pixmaps;
        pixmaps.reserve(editor::kFontGlyphs);
        for (int glyph = 0; glyph < editor::kFontGlyphs; ++glyph) {
            QImage image(editor::kGlyphWidth, editor::kGlyphHeight, QImage::Format_Indexed8);
            image.setColorTable(colors);
            const std::uint8_t* record = buffer.data() + editor::FontGlyphOffset(glyph);
            for (int i = 0; i < editor::kGlyphWidth * editor::kGlyphHeight; ++i) {
                // Four 2-bit pixels per byte, first pixel in the top two bits: i = 5 reads
                // record[1] shifted right by 6 - 2 = 4.
                const int value = (record[i / 4] >> (6 - 2 * (i % 4))) & 3;
                // Pixel i goes to column i % width and row i / width, filling the glyph row by
                // row.
                image.setPixel(i % editor::kGlyphWidth, i / editor::kGlyphWidth, uint(value));
            }
            pixmaps.push_back(QPixmap::fromImage(image));
        }
        benchmark::DoNotOptimize(pixmaps.data());
    }
}
BENCHMARK(BM_GlyphThumbnails_Qt)->Unit(benchmark::kMillisecond);

// One glyph changed by an import (not timed): the model finds it among 2200 and draws it alone.
void BM_OneThumbnailRedraw_Ours(benchmark::State& state) {
    OpenFont font;
    editor::ThumbnailModel model;
    model.SyncFrom(font.Page());
    // Entry 1234 is chosen before the loop, so each import replaces that glyph.
    font.Page().ChooseEntry(1234);
    const std::string pictures[] = {font.WriteGlyphPicture(1), font.WriteGlyphPicture(2)};
    int next = 0;
    for (auto _ : state) {
        // The import runs outside the timing; only SyncFrom, which must find and redraw the
        // changed glyph, is measured.
        state.PauseTiming();
        font.Import(pictures[next]);
        // Alternating between two pictures means each import changes the glyph, so every sync has
        // a change to find.
        next = 1 - next;
        state.ResumeTiming();
        model.SyncFrom(font.Page());
    }
}
BENCHMARK(BM_OneThumbnailRedraw_Ours)->Unit(benchmark::kMicrosecond);

// The same glyph drawn again by itself, with nothing to find it: the least any redraw costs.
void BM_OneThumbnailRedraw_Qt(benchmark::State& state) {
    OpenFont font;
    common::Bitmap glyph;
    for (auto _ : state) {
        // Glyph 1234 is drawn straight into the reused bitmap, with no model comparing it with the
        // others.
        editor::DrawThumbnail(font.Page(), 1234, glyph);
        QPixmap pixmap = QPixmap::fromImage(common::BitmapToQImage(glyph));
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_OneThumbnailRedraw_Qt)->Unit(benchmark::kMicrosecond);

QImage Sheet() {
    common::Bitmap sheet(common::PixelFormat::k4Bit, 256, 200);
    // 128 bytes per row hold the 256 pixels of a row at two 4-bit pixels per byte.
    std::vector<std::uint8_t> bytes(128 * 200);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 128);
    }
    common::Image4ToBitmap(bytes.data(), sheet, 128);
    std::uint16_t palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 2047);
    }
    common::PaletteToBitmap(common::kDepth4Bit, palette, sheet);
    return common::BitmapToQImage(sheet);
}

constexpr QSize kArea(1000, 800);
constexpr int kZoom = 32;

void BM_ZoomRepaint32x_Ours(benchmark::State& state) {
    common::ZoomView view;
    view.resize(kArea);
    view.SetPicture(Sheet());
    view.SetZoom(kZoom);
    // Both scroll bars move by 100 and 80 steps of the zoom, 3200 and 2560, the same offset the Qt
    // version uses as its origin.
    view.horizontalScrollBar()->setValue(kZoom * 100);
    view.verticalScrollBar()->setValue(kZoom * 80);
    // The target takes the viewport's size, the area that Paint is asked to fill.
    QImage target(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        view.Paint(painter, target.rect());
    }
}
BENCHMARK(BM_ZoomRepaint32x_Ours)->Unit(benchmark::kMillisecond);

// The whole picture through a scaling painter, clipped to the area, and every grid line.
void BM_ZoomRepaint32x_Qt(benchmark::State& state) {
    const QImage sheet = Sheet();
    QImage target(kArea, QImage::Format_RGB32);
    // A negative origin shifts the picture up and left by the same 3200 and 2560 that the view is
    // scrolled.
    const QPoint origin(-kZoom * 100, -kZoom * 80);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(target.rect(), Qt::darkGray);
        painter.save();
        painter.translate(origin);
        painter.scale(kZoom, kZoom);
        painter.drawImage(0, 0, sheet);
        painter.restore();
        painter.setPen(QColor(128, 128, 128));
        // 257 vertical and 201 horizontal lines are drawn, and most of them fall outside the 1000
        // x 800 target and are left to clipping.
        for (int x = 0; x <= sheet.width(); ++x) {
            painter.drawLine(origin.x() + x * kZoom, origin.y(), origin.x() + x * kZoom,
                             origin.y() + sheet.height() * kZoom);
        }
        for (int y = 0; y <= sheet.height(); ++y) {
            painter.drawLine(origin.x(), origin.y() + y * kZoom, origin.x() + sheet.width() * kZoom,
                             origin.y() + y * kZoom);
        }
    }
}
BENCHMARK(BM_ZoomRepaint32x_Qt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless one is already set, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application object must exist before any benchmark builds widgets or pixmaps.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
