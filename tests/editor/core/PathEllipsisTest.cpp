/*
 * Checks that ShortenPath replaces leading folders with "..." until the fits test passes, while
 * keeping the root and the file name, and that it never returns anything longer than the path.
 */
#include "editor/core/PathEllipsis.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

TEST(ShortenPath, LeadingFoldersGiveWayWhileRootAndNameStay) {
    // fitsIn(width) passes any text of at most width characters.
    const auto fitsIn = [](std::size_t width) {
        return [width](const std::string& text) { return text.size() <= width; };
    };
    const std::string windows = "C:\\games\\copies\\disc1\\UNIT.BIN";
    EXPECT_EQ(ShortenPath(windows, fitsIn(100)), windows);
    // The full path is 30 characters, so dropping "games" gives the 28-character form that fits.
    EXPECT_EQ(ShortenPath(windows, fitsIn(28)), "C:\\...\\copies\\disc1\\UNIT.BIN");
    EXPECT_EQ(ShortenPath(windows, fitsIn(21)), "C:\\...\\disc1\\UNIT.BIN");
    EXPECT_EQ(ShortenPath(windows, fitsIn(5)), "C:\\...\\UNIT.BIN");  // shortest form

    const std::string posix = "/home/user/data/UNIT.BIN";
    EXPECT_EQ(ShortenPath(posix, fitsIn(20)), "/.../data/UNIT.BIN");
    EXPECT_EQ(ShortenPath("\\\\server\\share\\alpha\\beta\\F.BIN", fitsIn(29)),
              "\\\\server\\share\\...\\beta\\F.BIN");
    // Never longer than the path itself.
    EXPECT_EQ(ShortenPath("C:\\a\\F.BIN", fitsIn(3)), "C:\\a\\F.BIN");
    EXPECT_EQ(ShortenPath("UNIT.BIN", fitsIn(3)), "UNIT.BIN");
    EXPECT_EQ(ShortenPath("/UNIT.BIN", fitsIn(3)), "/UNIT.BIN");
}

}  // namespace
}  // namespace editor
