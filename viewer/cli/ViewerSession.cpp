/*
 * Drives the core's window events from the command line, with a batch interaction standing in for
 * the dialogs. Each step first queues the file name a dialog would have asked for, then fires the
 * core's event, then calls Done. Done drops any queued answers and compares the interaction's
 * failure count with the count taken before the step. A step succeeds only when no new failure was
 * counted and, for most steps, when the core's state also shows the expected result. The steps
 * share one core and one interaction, so a refused open leaves the earlier file in place for the
 * steps that follow.
 */
#include "viewer/cli/ViewerSession.h"

#include <ostream>

#include "common/MyIO.h"

namespace viewer {

// ui_ is declared before core_, so it is built first and can be handed to the core; reordering the
// members would pass the core an unbuilt interaction.
ViewerSession::ViewerSession(std::ostream& messages)
    : messages_(messages), ui_(messages), core_(ui_) {
    core_.SetBackup(false);  // only with --backup
}

bool ViewerSession::Done(int failuresBefore) {
    // Queued answers the core did not take are dropped, so they cannot answer a later step's
    // dialog.
    ui_.ClearQueues();
    return ui_.FailureCount() == failuresBefore;
}

bool ViewerSession::OpenBattle(const std::string& path) {
    const int before = ui_.FailureCount();
    ui_.QueueOpen(path);
    core_.OpenBattleBin();
    return Done(before) && core_.Status().BattleLoaded;
}

void ViewerSession::WithoutBattle() {
    core_.UseBattleTables(BattleTables{});
}

bool ViewerSession::OpenEvtChr(const std::string& path) {
    const int before = ui_.FailureCount();
    ui_.QueueOpen(path);
    core_.OpenEvtChr();
    // ChrFileLoaded alone can still be true from an earlier file, so the path is compared as well,
    // to tell that this open took effect.
    return Done(before) && core_.Status().ChrFileLoaded && core_.Status().ChrFilePath == path;
}

int ViewerSession::BlockCount() const {
    return static_cast<int>(core_.State().blocks.items.size());
}

bool ViewerSession::ChooseBlock(int block) {
    // The bound comes from the core's block list. For a file of 3 blocks, block 5 prints "0 to 2".
    if (block >= BlockCount()) {
        messages_ << "quindle-cli: the file has " << BlockCount() << " blocks (0 to "
                  << BlockCount() - 1 << "), not block " << block << '\n';
        return false;
    }
    core_.ChooseBlock(block);
    // The core may refuse the choice, so success is read back from the selection rather than
    // assumed.
    return core_.State().blocks.selected == block;
}

void ViewerSession::ChoosePalette(int palette) {
    core_.ChoosePalette(palette);
}

bool ViewerSession::ChooseShape(const std::string& label) {
    const auto& shapes = core_.State().shapes.items;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i] == label) {
            core_.ChooseShape(static_cast<int>(i));
            return true;
        }
    }
    // The message names the block's first and last labels. For a block of 40 shapes it reads "D2
    // to F9".
    messages_ << "quindle-cli: block " << core_.State().blocks.selected << " has the shapes "
              << shapes.front() << " to " << shapes.back() << ", not " << label << '\n';
    return false;
}

bool ViewerSession::ExportSheet(const std::string& path) {
    const int before = ui_.FailureCount();
    ui_.QueueSave(path);
    core_.ExportSheet();
    return Done(before) && core_.State().saveBmpEnabled;
}

bool ViewerSession::ImportSheet(const std::string& path) {
    const int before = ui_.FailureCount();
    ui_.QueueOpen(path);
    core_.ImportSheet();
    return Done(before) && core_.State().loadBmpEnabled;
}

bool ViewerSession::Save(const std::optional<std::string>& output) {
    const int before = ui_.FailureCount();
    if (!output) {
        core_.SaveEvtChr();
        return Done(before) && core_.State().saveBinEnabled;
    }
    // What the save button writes: the bytes that were read, with the changes.
    common::OverwriteChecks checks;
    // The save follows the core's backup setting, which the constructor turns off unless asked.
    checks.backups = core_.Backups();
    // Only ChrFileSize bytes of the buffer are written, that is, the blocks that were read, and
    // the file is overwritten without asking.
    common::SaveFileWithPrompt(ui_, common::kWriteSilently, *output, core_.Buffer().data(),
                               core_.Status().ChrFileSize, checks);
    return Done(before);
}

bool ViewerSession::SaveBitmap(const std::string& path, const common::Bitmap& bitmap) {
    const int before = ui_.FailureCount();
    common::SaveBitmapFile(ui_, path, bitmap, false);
    return Done(before);
}

}  // namespace viewer
