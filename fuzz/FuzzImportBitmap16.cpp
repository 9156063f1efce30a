// Arbitrary files brought into the working bitmaps of every page and of the viewer's sheet. The
// input is decoded from memory, as the reader's own target does, and the decoded bitmap is
// imported, so no input goes through a file. A refused file must name its reason; nothing may
// escape the import, and the target keeps its format and size.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "common/Bitmap.h"
#include "common/BmpFile.h"
#include "common/ImportBitmap16.h"

namespace {

class SilentInteraction : public common::UserInteraction {
public:
    int ShowMessageBox(const std::string&, int) override { return common::kIdOk; }
    void ShowPlainMessage(const std::string&) override {}
    void ShowGeneralError(const std::string&) override {}
    std::optional<common::FileChoice> ChooseFileToOpen(const common::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<common::FileChoice> ChooseFileToSave(const common::FileDialogRequest&) override {
        return std::nullopt;
    }
};

struct Size {
    int width;
    int height;
};
// EVTFACE and WLDFACE, FONT, the viewer's sheet, the two UNIT entry sizes.
constexpr Size kTargets[] = {{32, 48}, {10, 14}, {256, 200}, {24, 40}, {48, 48}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::Bitmap loaded;
    const common::BmpResult read = common::DecodeBmp(std::span(data, size), loaded);
    if (!read.ok()) {
        if (read.cause.empty()) {
            std::abort();
        }
        return 0;
    }
    SilentInteraction ui;
    for (const auto target : kTargets) {
        common::Bitmap bitmap(common::PixelFormat::k4Bit, target.width, target.height);
        common::ImportDecodedBitmap16(ui, "fuzz.bmp", loaded, bitmap);
        if (bitmap.Format() != common::PixelFormat::k4Bit || bitmap.Width() != target.width ||
            bitmap.Height() != target.height) {
            std::abort();
        }
    }
    return 0;
}
