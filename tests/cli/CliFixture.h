#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

namespace cli_test {

// A temporary folder for the files of one test, and the synthetic files the tools make.
class CliFixture : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return dir.File(name); }

    // The tool's own sample of that kind, made fresh for the test.
    std::string VorlakeSample(const std::string& kind) {
        const std::string path = File(kind + ".bin");
        const Outcome made = Vorlake({"sample", kind, path});
        EXPECT_EQ(made.status, 0) << made.err;
        return path;
    }
    std::string QuindleSample(const std::string& kind) {
        const std::string path = File(kind + ".bin");
        const Outcome made = Quindle({"sample", kind, path});
        EXPECT_EQ(made.status, 0) << made.err;
        return path;
    }

    testing_support::TempDir dir;
};

// Sets bit 15 (STP) on slots 3 and 12 of the 16-colour palette at `offset` and makes slot 5
// opaque black (0x8000), as the game's palettes have them.
inline void SetStpBits(std::vector<std::uint8_t>& bytes, std::size_t offset) {
    bytes[offset + 2 * 3 + 1] |= 0x80;
    bytes[offset + 2 * 12 + 1] |= 0x80;
    bytes[offset + 2 * 5] = 0x00;
    bytes[offset + 2 * 5 + 1] = 0x80;
}

// `after` is `before` with bit 15 of every slot of the palette at `offset` cleared, when
// `cleared`; else the same.
inline void ExpectStpClearedOnlyIf(bool cleared, const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, std::size_t offset) {
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool highByte = i >= offset && i < offset + 32 && (i - offset) % 2 == 1;
        const std::uint8_t expected =
            cleared && highByte ? static_cast<std::uint8_t>(before[i] & 0x7F) : before[i];
        ASSERT_EQ(after[i], expected) << "byte " << i;
    }
}

// The positions where two files of the same size differ.
inline std::vector<std::size_t> Differences(const std::vector<std::uint8_t>& a,
                                            const std::vector<std::uint8_t>& b) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            positions.push_back(i);
        }
    }
    return positions;
}

}  // namespace cli_test
