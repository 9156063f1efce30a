#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>

#include "common/Paths.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

namespace cli_test {

namespace {

std::wstring Wide(const std::string& utf8) {
    return common::ToFsPath(utf8).native();
}

// One word of a command line as CommandLineToArgvW and the C runtime split it again: quoted
// when it holds blanks or quotes, backslashes doubled only where a quote follows them.
std::wstring QuoteArgument(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return word;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring NameOf(const std::wstring& setting) {
    std::wstring name = setting.substr(0, setting.find(L'=', 1));
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    return name;
}

// The test's own environment with the extra settings in place of any of the same name, as the
// block CreateProcessW takes: each "NAME=value" ends in a null, the block in a second one.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
    std::vector<std::wstring> settings;
    for (const std::string& setting : extra) {
        settings.push_back(Wide(setting));
    }
    wchar_t* own = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring setting = entry;
        bool replaced = false;
        for (const std::wstring& added : settings) {
            replaced = replaced || NameOf(added) == NameOf(setting);
        }
        if (!replaced) {
            settings.push_back(setting);
        }
    }
    ::FreeEnvironmentStringsW(own);
    std::wstring block;
    for (const std::wstring& setting : settings) {
        block += setting;
        block += L'\0';
    }
    return block + L'\0';
}

HANDLE OpenCapture(const std::string& path) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    testing_support::TempDir captured;
    const std::string outPath = captured.File("out.txt");
    const std::string errPath = captured.File("err.txt");

    std::wstring commandLine = QuoteArgument(Wide(program));
    for (const std::string& arg : args) {
        commandLine += L' ' + QuoteArgument(Wide(arg));
    }
    std::wstring block = EnvironmentBlock(environment);

    const HANDLE out = OpenCapture(outPath);
    const HANDLE err = OpenCapture(errPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Under a loaded Wine, starting a process now and then fails with ERROR_INTERNAL_ERROR and
    // succeeds when asked again; any other failure is the test's own.
    constexpr int kStartAttempts = 5;
    BOOL started = FALSE;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (attempt > 0) {
            ::Sleep(200);
        }
        started =
            ::CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process);
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
    Outcome outcome;
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << ": error " << ::GetLastError();
        return outcome;
    }
    DWORD code = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &code)) {
        outcome.status = static_cast<int>(code);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    outcome.out = ReadText(outPath);
    outcome.err = ReadText(errPath);
    return outcome;
}

}  // namespace cli_test
