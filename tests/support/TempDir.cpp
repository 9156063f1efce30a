/*
 * Gives each test its own folder under the temporary directory and removes it afterwards, even
 * when the test left read-only files in it. Also provides whole-file byte reading and writing, and
 * resolves files of the test data folder.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "common/Paths.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a clash moves on to a new
    // random name. Other failures throw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("vq-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // Every error is ignored here, because a destructor that throws would end the test run.
    std::error_code ignored;
    // Files a test made read-only must not keep the folder alive.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        // add grants owner permissions on top of the existing ones instead of replacing them.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
    return common::FromFsPath(path_ / common::ToFsPath(name));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(common::ToFsPath(path), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Reads the whole file, and an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(common::ToFsPath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open is also reported here: writing to an unopened
    // stream sets its failbit.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string DataFile(const std::string& name) {
    // VQ_TEST_DATA_DIR is a macro that must be defined when this file is compiled.
    return common::FromFsPath(std::filesystem::path(VQ_TEST_DATA_DIR) / name);
}

}  // namespace testing_support
