/*
 * Builds step names and Edit menu captions. CanUndo and CanRedo are checked first, so an empty
 * name is never placed in a caption.
 */
#include "common/EditCaptions.h"

#include "common/EditHistory.h"

namespace common {

std::string StepName(const char* action, const std::string& where) {
    return std::string(action) + " " + where;
}

std::string UndoCaption(const EditHistory& history) {
    if (!history.CanUndo()) {
        return "元に戻す(&U)";
    }
    return "元に戻す: " + std::string(history.UndoName());
}

std::string RedoCaption(const EditHistory& history) {
    if (!history.CanRedo()) {
        return "やり直し(&R)";
    }
    return "やり直し: " + std::string(history.RedoName());
}

}  // namespace common
