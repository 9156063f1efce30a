/*
 * Runs a tool through posix_spawn and returns its exit status, standard output and standard error.
 * Run builds argv and an environment from this process's environ plus the extra settings. Standard
 * error always goes to a temporary file; standard output goes either to a temporary file or to the
 * descriptor the caller gives. It then waits for the child and reads the files back.
 * RunProgramInto leaves Outcome::out empty, because the output went to the caller's descriptor.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

// POSIX headers do not declare environ, so it is declared here.
extern char** environ;

namespace cli_test {
namespace {

Outcome Run(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, int outputFd) {
    testing_support::TempDir captured;
    const std::string outPath = captured.File("out.txt");
    const std::string errPath = captured.File("err.txt");

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings held by `words`, which must live until posix_spawn returns.
    // data() is not const because posix_spawn takes char pointers.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry) {
        settings.emplace_back(*entry);
    }
    // The extra settings are appended after the inherited ones, not put in their place.
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& setting : settings) {
        envp.push_back(setting.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        // stdout is duplicated from the caller's descriptor; the caller keeps its own copy and
        // closes it.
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
    // The status is set only when the child exits normally. A child killed by a signal leaves
    // outcome.status at its initial value.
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

}  // namespace cli_test
