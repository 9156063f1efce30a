/*
 * Feeds paths, sizes and a palette flag to DropActionOf and checks which drop action each gets.
 */
#include "common/DropAction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::DropAction;

TEST(DropAction, ByExtensionThenByTheGameFileSize) {
    constexpr std::int64_t kGameSize = 65536;
    const struct {
        std::string path;
        std::int64_t size;
        bool palettes;
        DropAction action;
    } cases[] = {
        {"/m/hero.bmp", 1000, true, DropAction::kImportPicture},
        {"C:\\M\\HERO.BMP", 1000, false, DropAction::kImportPicture},
        {"/m/hero.bmp", kGameSize, true, DropAction::kImportPicture},
        {"/m/face.png", 500, false, DropAction::kImportPicture},
        {"/m/FACE.PNG", kGameSize, true, DropAction::kImportPicture},
        {"/m/s.pal", 1048, true, DropAction::kLoadPalette},
        {"/m/S.Pal", 778, true, DropAction::kLoadPalette},
        {"/m/s.pal", 1048, false, DropAction::kNone},
        {"/m/UNIT.BIN", kGameSize, true, DropAction::kOpenGameFile},
        {"/m/copy of unit", kGameSize, false, DropAction::kOpenGameFile},
        {"/m/UNIT.BIN", kGameSize - 1, true, DropAction::kNone},
        {"/m/notes.txt", 10, true, DropAction::kNone},
        {"bmp", 3, true, DropAction::kNone},
        {"", 0, true, DropAction::kNone},
    };
    // Picture extensions win in any case and at any size; .pal counts only when palettes is true;
    // any other name opens as a game file only at exactly kGameSize bytes; a bare "bmp" without a
    // dot is no picture.
    for (const auto& c : cases) {
        EXPECT_EQ(common::DropActionOf(c.path, c.size, kGameSize, c.palettes), c.action)
            << c.path << " " << c.size;
    }
}

}  // namespace
