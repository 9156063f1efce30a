#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Bitmap.h"

namespace cli_test {

// What a run of a program left behind.
struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with each argument passed as one word, with the extra environment settings
// ("NAME=value") on top of the test's own, and captures what it wrote.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});
// POSIX only: the same with the program's standard output on that descriptor (a full device, a pipe
// whose reader is gone); `out` of the outcome stays empty.
Outcome RunProgramInto(int outputFd, const std::string& program,
                       const std::vector<std::string>& args);

inline Outcome Vorlake(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {}) {
    return RunProgram(VQ_VORLAKE_CLI, args, environment);
}

inline Outcome Quindle(const std::vector<std::string>& args) {
    return RunProgram(VQ_QUINDLE_CLI, args);
}

// The whole of a file a program wrote, as text.
std::string ReadText(const std::string& path);

// The lines of a program's output, without their line ends (LF, or CRLF on Windows).
std::vector<std::string> Lines(const std::string& text);

// A BMP file, decoded; fails the test when it is not one.
common::Bitmap LoadBitmap(const std::string& path);

// Sixteen distinct console colours and a picture using every index, as a 16-colour BMP file.
void WriteTestBmp(const std::string& path, int width, int height, int seed = 0);

}  // namespace cli_test
