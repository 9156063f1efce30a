#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "common/BatchInteraction.h"
#include "viewer/core/QuindleCore.h"

namespace viewer {

// The viewer driven without its window: each step is the window's event, with the file its
// dialog would have offered named up front. Every step answers whether it succeeded; a refusal
// has written its message (the window's) to the message stream.
class ViewerSession {
public:
    explicit ViewerSession(std::ostream& messages);
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    QuindleCore& Core() { return core_; }
    common::BatchInteraction& Ui() { return ui_; }

    // "BATTLE.BIN 開く...".
    bool OpenBattle(const std::string& path);
    // Works on the sheets without a BATTLE.BIN: the tables stay zero and shapes draw nothing.
    void WithoutBattle();
    // "EVTCHR.BIN 開く...".
    bool OpenEvtChr(const std::string& path);

    int BlockCount() const;
    // False, with a message, for a block the file does not have.
    bool ChooseBlock(int block);
    void ChoosePalette(int palette);
    // The shape by its label; false, with a message, when the block has no such shape.
    bool ChooseShape(const std::string& label);

    bool ExportSheet(const std::string& path);
    bool ImportSheet(const std::string& path);
    // "EVTCHR.BIN 上書き保存", or the same bytes written to `output`.
    bool Save(const std::optional<std::string>& output);
    bool SaveBitmap(const std::string& path, const common::Bitmap& bitmap);

private:
    bool Done(int failuresBefore);

    std::ostream& messages_;
    common::BatchInteraction ui_;
    QuindleCore core_;
};

}  // namespace viewer
