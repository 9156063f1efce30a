// Arbitrary files brought into entries of every page's size and the viewer's sheet. A damaged
// file may end the action with GeneralError; nothing else may escape, and every accepted picture
// gives pixels of the entry's size.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "common/Bitmap.h"
#include "common/GeneralError.h"
#include "common/ImportBitmap16.h"
#include "common/IndexedImport.h"
#include "common/Paths.h"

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

// One file per fuzzing process, removed when the process ends.
class InputFile {
public:
    InputFile()
        : path_(common::FromFsPath(
              std::filesystem::temp_directory_path() /
              ("vq-fuzz-import-" + std::to_string(std::random_device{}()) + ".bmp"))) {}
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(common::ToFsPath(path_), ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const std::string& InputPath() {
    static const InputFile file;
    return file.Path();
}

struct Size {
    int width;
    int height;
};
// EVTFACE and WLDFACE, FONT, the viewer's sheet, the two UNIT entry sizes.
constexpr Size kTargets[] = {{32, 48}, {10, 14}, {256, 200}, {24, 40}, {48, 48}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(common::ToFsPath(InputPath()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
        try {
            if (common::ImportBitmap16(ui, InputPath(), target.width, target.height, current,
                                       picture) < 0) {
                continue;
            }
        } catch (const common::GeneralError&) {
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
