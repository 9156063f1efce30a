// Saving the viewer's EVTCHR.BIN (4,608,000 bytes) over the existing file: our whole-file write
// beside QSaveFile, which also writes a new file beside the old one and renames it into place.
// Both wait for the disk, so the figures are wall-clock times, and every iteration makes both
// saves in turn and times one of them: the two meet the disk in the same state. TMPDIR chooses
// the disk.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/MyIO.h"
#include "common/Paths.h"
#include "common/UserInteraction.h"

#if __has_include(<QSaveFile>)
#include <QSaveFile>
#include <QString>
#define VQ_BENCH_WITH_QT 1
#endif

namespace {

constexpr std::int32_t kFileSize = 4'608'000;  // 150 blocks of 30,720 bytes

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

// A folder of its own with one file for each writer, there already as when a file is saved in
// place.
class Saves {
public:
    Saves()
        : folder_(std::filesystem::temp_directory_path() /
                  ("vq-bench-save-" + std::to_string(std::random_device{}()))),
          ours_(common::FromFsPath(folder_ / "EVTCHR.BIN")),
          theirs_(common::FromFsPath(folder_ / "EVTCHR-Qt.BIN")),
          bytes_(kFileSize) {
        for (std::size_t i = 0; i < bytes_.size(); ++i) {
            bytes_[i] = static_cast<std::uint8_t>(i * 37 + i / 30720);
        }
        std::filesystem::create_directories(folder_);
        Ours();
        Qt();
    }
    ~Saves() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool Ours() { return common::WriteWholeFile(ui_, ours_, bytes_.data(), kFileSize, false) == 0; }

    bool Qt() {
#ifdef VQ_BENCH_WITH_QT
        QSaveFile file(QString::fromStdString(theirs_));
        return file.open(QIODevice::WriteOnly) &&
               file.write(reinterpret_cast<const char*>(bytes_.data()), kFileSize) == kFileSize &&
               file.commit();
#else
        return true;
#endif
    }

private:
    std::filesystem::path folder_;
    std::string ours_;
    [[maybe_unused]] std::string theirs_;  // unused where Qt is not built
    std::vector<std::uint8_t> bytes_;
    SilentInteraction ui_;
};

void SaveInTurns(benchmark::State& state, bool timeOurs) {
    using Clock = std::chrono::steady_clock;
    Saves saves;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ours = saves.Ours();
        const auto middle = Clock::now();
        const bool qt = saves.Qt();
        const auto end = Clock::now();
        if (!ours || !qt) {
            state.SkipWithError("a save failed");
            break;
        }
        const std::chrono::duration<double> taken = timeOurs ? middle - start : end - middle;
        state.SetIterationTime(taken.count());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kFileSize});
}

void BM_WriteWholeFile(benchmark::State& state) {
    SaveInTurns(state, true);
}
BENCHMARK(BM_WriteWholeFile)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef VQ_BENCH_WITH_QT
void BM_QSaveFile(benchmark::State& state) {
    SaveInTurns(state, false);
}
BENCHMARK(BM_QSaveFile)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
