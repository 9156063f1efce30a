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
