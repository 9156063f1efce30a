/*
 * Turns the zoom window's stroke and palette-slot signals into previews and core edits. A stroke
 * lives in stroke_ from press to release. While it lasts, the sheet tab is redrawn from the
 * stroke's bytes and the core is left unchanged. At release its writes go through run_ to the core
 * as one step. Palette previews work on a copy of the buffer, and only the word accepted with OK
 * is written.
 */
#include "viewer/window/ZoomSheetEditing.h"

#include <exception>

#include "common/GameBmp.h"
#include "common/PaletteWord.h"
#include "common/qt/BitmapToQImage.h"
#include "common/qt/PaletteSlotDialog.h"
#include "common/qt/ZoomWindow.h"

namespace viewer {

ZoomSheetEditing::ZoomSheetEditing(QuindleCore& core, Run run, QObject* parent)
    : QObject(parent), core_(core), run_(std::move(run)) {}

void ZoomSheetEditing::Attach(common::ZoomWindow* zoom) {
    zoom_ = zoom;
    connect(zoom, &common::ZoomWindow::strokeStarted, this, &ZoomSheetEditing::StartStroke);
    connect(zoom, &common::ZoomWindow::strokeMoved, this, &ZoomSheetEditing::MoveStroke);
    connect(zoom, &common::ZoomWindow::strokeEnded, this, &ZoomSheetEditing::EndStroke);
    connect(zoom, &common::ZoomWindow::slotEditAsked, this, &ZoomSheetEditing::EditSlot);
}

// On failure the stroke is dropped, so later moves and the release ignore it. The error is
// rethrown inside run_, so it is reported the window's way.
template <typename Step>
void ZoomSheetEditing::Previewing(Step&& step) {
    try {
        step();
    } catch (...) {
        stroke_.reset();
        run_([error = std::current_exception()] { std::rethrow_exception(error); });
    }
}

void ZoomSheetEditing::ShowPreview(std::span<const std::uint8_t> bytes) {
    zoom_->View(0)->SetPicture(common::BitmapToQImage(core_.SheetFrom(bytes)));
}

void ZoomSheetEditing::StartStroke(common::PixelTool tool, common::ToolButton button,
                                   QPoint pixel) {
    Previewing([&] {
        const auto layout = core_.EditLayout();
        if (!layout) {
            return;
        }
        stroke_.emplace(core_.Buffer(), tool, button, zoom_->Indices(), *layout);
        // Remembers the sheet's offset so the release can check that the same sheet is still
        // shown.
        strokeSheet_ = layout->offset;
        stroke_->Press(pixel.x(), pixel.y());
        // The eyedropper changes no pixels, so there is nothing to preview.
        if (tool != common::PixelTool::kEyedropper) {
            ShowPreview(stroke_->Bytes());
        }
    });
}

void ZoomSheetEditing::MoveStroke(QPoint pixel) {
    // Only pencil strokes follow the pointer; for every other tool a move is ignored.
    if (!stroke_ || stroke_->Tool() != common::PixelTool::kPencil) {
        return;
    }
    Previewing([&] {
        stroke_->MoveTo(pixel.x(), pixel.y());
        ShowPreview(stroke_->Bytes());
    });
}

void ZoomSheetEditing::EndStroke() {
    if (!stroke_) {
        return;
    }
    // The stroke is moved out and reset before run_, so a failing commit leaves no stroke behind.
    const common::StrokeSession stroke = std::move(*stroke_);
    stroke_.reset();
    run_([&] {
        const auto layout = core_.EditLayout();
        // A stroke whose sheet is no longer shown is dropped, as the picture it was drawn on is.
        if (!layout || layout->offset != strokeSheet_) {
            return;
        }
        // A picked colour becomes the foreground and writes nothing.
        if (const auto picked = stroke.Picked()) {
            zoom_->SetForeground(*picked);
            return;
        }
        // A tool without a step name has no writes to commit.
        if (const char* step = common::StrokeStepName(stroke.Tool())) {
            core_.ApplySheetWrites(stroke.Writes(), step);
        }
    });
}

void ZoomSheetEditing::EditSlot(int slot) {
    const std::int64_t offset = core_.EditPaletteOffset();
    if (offset < 0) {
        return;
    }
    common::PaletteSlotDialog dialog(core_.EditPalette(), slot, zoom_);
    // Each previewed word is applied to a copy of the buffer, so the core stays unchanged until
    // OK.
    connect(&dialog, &common::PaletteSlotDialog::wordPreviewed, this, [&](std::uint16_t word) {
        Previewing([&] {
            std::vector<std::uint8_t> bytes(core_.Buffer().begin(), core_.Buffer().end());
            common::ApplyByteWrites(bytes, common::WritesForPaletteWord(bytes, offset, slot, word));
            ShowPreview(bytes);
            common::ConsolePalette shown{};
            common::ReadConsolePalette(bytes.data() + offset, static_cast<int>(shown.size()),
                                       shown.data());
            zoom_->SetPalette(shown);
        });
    });
    // exec blocks until the dialog closes, so the references the preview lambda captures stay
    // valid.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    run_([&] {
        if (accepted && dialog.Edit().Changed()) {
            // Writes the slot and word held by the dialog's edit when it closed.
            core_.SetPaletteWord(dialog.Edit().Slot(), dialog.Edit().Word());
        }
    });
}

}  // namespace viewer
