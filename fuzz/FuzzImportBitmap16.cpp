// Arbitrary files brought into entries of every page's size and the viewer's sheet, BMP or PNG
// as the content says. The input is decoded from memory, as the readers' own targets do, so no
// input goes through a file. A
// refused file must name its reason; nothing may escape the import, and every accepted picture
// gives pixels of the entry's size.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "common/Bitmap.h"
#include "common/ImageFile.h"
#include "common/ImportBitmap16.h"
#include "common/IndexedImport.h"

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
    std::optional<common::FolderChoice> ChooseFolder(const common::FolderDialogRequest&) override {
        return std::nullopt;
    }
    std::unique_ptr<common::ProgressReport> StartProgress(const std::string&, int) override {
        return std::make_unique<common::UnwatchedProgress>();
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
    common::Picture loaded;
    const common::ImageResult read = common::DecodeImage(std::span(data, size), loaded);
    if (!read.ok()) {
        if (read.cause.empty()) {
            std::abort();
        }
        return 0;
    }
    SilentInteraction ui;
    // A palette with one colour in two slots and bit 15 on some, as the game's have.
    common::ConsolePalette current{};
    for (std::size_t i = 0; i < current.size(); ++i) {
        current[i] = static_cast<std::uint16_t>((i * 0x0843) | (i % 3 == 0 ? 0x8000 : 0));
    }
    current[5] = 0x8000;
    for (const auto target : kTargets) {
        common::Bitmap picture;
        if (common::ImportDecodedPicture(ui, "fuzz", loaded, target.width, target.height, current,
                                         picture) < 0) {
            continue;
        }
        // An accepted picture always fits the entry; the pixels are its size and use slots only.
        const auto imported = common::ImportIndexedPicture(picture, target.width, target.height,
                                                           current, common::StpRule::kKeep);
        if (!imported || imported->pixels.Format() != common::PixelFormat::k4Bit ||
            imported->pixels.Width() != target.width ||
            imported->pixels.Height() != target.height) {
            std::abort();
        }
    }
    return 0;
}
