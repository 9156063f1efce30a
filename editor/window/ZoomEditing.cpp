/*
 * Routes zoom-window input to the editable page. A stroke captures the page and its selected entry
 * on press, previews the stroke's working bytes on each pencil move, and at release is dropped,
 * becomes a foreground pick, or is written as one named step. The palette slot dialog previews
 * each word on a copy of the buffer and writes only on OK. Preview failures go through Previewing,
 * which clears the stroke first; commits go through run_, and the zoom window is then redrawn from
 * the page's real bytes.
 */
#include "editor/window/ZoomEditing.h"

#include <exception>

#include "common/PaletteWord.h"
#include "common/qt/BitmapToQImage.h"
#include "common/qt/PaletteSlotDialog.h"
#include "editor/core/EntryImage.h"
#include "editor/window/EditorZoomWindow.h"

namespace editor {

ZoomEditing::ZoomEditing(Editor& editor, GuardedRun run, QObject* parent)
    : QObject(parent), editor_(editor), run_(std::move(run)) {}

void ZoomEditing::Attach(EditorZoomWindow* zoom) {
    zoom_ = zoom;
    connect(zoom, &common::ZoomWindow::strokeStarted, this, &ZoomEditing::StartStroke);
    connect(zoom, &common::ZoomWindow::strokeMoved, this, &ZoomEditing::MoveStroke);
    connect(zoom, &common::ZoomWindow::strokeEnded, this, &ZoomEditing::EndStroke);
    connect(zoom, &common::ZoomWindow::slotEditAsked, this, &ZoomEditing::EditSlot);
}

template <typename Step>
void ZoomEditing::Previewing(Step&& step) {
    try {
        step();
    } catch (...) {
        stroke_.reset();
        // The exception is captured and rethrown inside run_, so it ends in the same report as any
        // other action's failure rather than escaping into Qt.
        run_([error = std::current_exception()] { std::rethrow_exception(error); });
    }
}

void ZoomEditing::ShowPreview(const Page& page, const GameBuffer& bytes) {
    zoom_->View(0)->SetPicture(common::BitmapToQImage(page.ShownFrom(bytes)));
}

void ZoomEditing::StartStroke(common::PixelTool tool, common::ToolButton button, QPoint pixel) {
    Previewing([&] {
        Page* page = editor_.EditablePage();
        if (!page) {
            return;
        }
        // Page and entry are kept so that a release after the page or selection changed can be
        // recognised and dropped.
        stroke_.emplace(page->Buffer(), tool, button, zoom_->Indices(), *page->EditLayout());
        strokePage_ = page;
        strokeEntry_ = page->SelectedEntry();
        stroke_->Press(pixel.x(), pixel.y());
        // The eyedropper only picks a colour, so there is nothing to preview.
        if (tool != common::PixelTool::kEyedropper) {
            ShowPreview(*page, stroke_->Bytes());
        }
    });
}

void ZoomEditing::MoveStroke(QPoint pixel) {
    // Only the pencil follows the mouse. A move with no stroke, for example after a failed start,
    // is ignored.
    if (!stroke_ || stroke_->Tool() != common::PixelTool::kPencil) {
        return;
    }
    Previewing([&] {
        stroke_->MoveTo(pixel.x(), pixel.y());
        ShowPreview(*strokePage_, stroke_->Bytes());
    });
}

void ZoomEditing::EndStroke() {
    if (!stroke_) {
        return;
    }
    // The stroke is taken out before run_, so it is gone even if the commit throws, and a later
    // move finds none.
    const common::StrokeSession stroke = std::move(*stroke_);
    stroke_.reset();
    run_([&] {
        Page* page = editor_.EditablePage();
        // A stroke whose entry is no longer shown is dropped, as the picture it was drawn on is.
        if (page != strokePage_ || page->SelectedEntry() != strokeEntry_) {
            return;
        }
        // A picked colour becomes the foreground instead of a write.
        if (const auto picked = stroke.Picked()) {
            zoom_->SetForeground(*picked);
            return;
        }
        // A tool with no step name writes nothing.
        if (const char* step = common::StrokeStepName(stroke.Tool())) {
            page->ApplyPixelWrites(stroke.Writes(), step);
        }
    });
    // The page is redrawn even when the stroke was dropped, replacing the preview with the page's
    // real bytes.
    if (strokePage_) {
        zoom_->RedrawPage(*strokePage_);
    }
}

void ZoomEditing::PreviewWord(Page& page, std::int64_t offset, int slot, std::uint16_t word) {
    // The preview works on a copy, so the page's buffer and undo steps stay untouched until OK.
    GameBuffer bytes = page.Buffer();
    common::ApplyByteWrites(bytes, common::WritesForPaletteWord(bytes, offset, slot, word));
    ShowPreview(page, bytes);
    const EntryGeometry geometry =
        page.Description().entryGeometry(page.SelectedEntry(), page.Palettes().selected);
    // Only an entry with a palette offset of zero or more gets its shown palette re-read from the
    // previewed copy.
    if (geometry.paletteOffset >= 0) {
        common::ConsolePalette shown{};
        ReadBufferPalette(bytes, geometry.paletteOffset, shown.data());
        zoom_->SetPalette(shown);
    }
}

void ZoomEditing::EditSlot(int slot) {
    Page* page = editor_.EditablePage();
    // A null page and a negative offset both return here without opening the dialog.
    const std::int64_t offset = page ? page->EditPaletteOffset() : -1;
    if (offset < 0) {
        return;
    }
    common::PaletteSlotDialog dialog(page->EditPalette(), slot, zoom_);
    connect(&dialog, &common::PaletteSlotDialog::wordPreviewed, this, [&](std::uint16_t word) {
        Previewing([&] { PreviewWord(*page, offset, slot, word); });
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog's own edit decides: Cancel or an unchanged word writes nothing.
    run_([&] {
        if (accepted && dialog.Edit().Changed()) {
            page->SetPaletteWord(dialog.Edit().Slot(), dialog.Edit().Word());
        }
    });
    // The page is redrawn after OK and Cancel alike, so a cancelled preview is replaced by the
    // page's real picture.
    zoom_->RedrawPage(*page);
}

}  // namespace editor
