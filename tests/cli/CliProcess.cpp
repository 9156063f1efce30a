#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <cstring>

#include "common/BmpFile.h"
#include "common/GameBmp.h"
#include "common/ImageFile.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace cli_test {

namespace {

std::string ReadText(const std::string& path) {
    const auto bytes = testing_support::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

Outcome Run(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, int outputFd) {
    testing_support::TempDir captured;
    const std::string outPath = captured.File("out.txt");
    const std::string errPath = captured.File("err.txt");

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry) {
        settings.emplace_back(*entry);
    }
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& setting : settings) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return outcome;
    }
    int wait = 0;
    if (waitpid(child, &wait, 0) == child && WIFEXITED(wait)) {
        outcome.status = WEXITSTATUS(wait);
    }
    if (outputFd < 0) {
        outcome.out = ReadText(outPath);
    }
    outcome.err = ReadText(errPath);
    return outcome;
}

}  // namespace

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    return Run(program, args, environment, -1);
}

Outcome RunProgramInto(int outputFd, const std::string& program,
                       const std::vector<std::string>& args) {
    return Run(program, args, {}, outputFd);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

common::Bitmap LoadBitmap(const std::string& path) {
    common::Picture picture;
    const common::ImageResult result = common::LoadImageFile(path, picture);
    EXPECT_TRUE(result.ok()) << path << ": " << result.cause;
    return std::move(picture.bitmap);
}

void WriteTestBmp(const std::string& path, int width, int height, int seed) {
    common::Bitmap bitmap(common::PixelFormat::k4Bit, width, height);
    std::uint16_t palette[16];
    for (int i = 0; i < 16; ++i) {
        // Distinct in red; green and blue vary with the seed.
        palette[i] = static_cast<std::uint16_t>((i * 2) | (((seed + 3 * i) % 32) << 5) |
                                                (((seed * 7 + i) % 32) << 10));
    }
    common::PaletteToBitmap(common::kDepth4Bit, palette, bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixelValue(x, y, static_cast<std::uint32_t>((x * 3 + y * 5 + seed) % 16));
        }
    }
    testing_support::WriteBytes(path, common::EncodeBmp(bitmap));
}

}  // namespace cli_test
