#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace testing_support {

// A heap copy of exactly these bytes, for handing damaged input to a reader. A vector that was
// cut short keeps its old bytes behind the end, so a reader that runs past it reads valid memory
// and the sanitizer run sees nothing; behind this copy there is no memory of the input.
class ExactCopy {
public:
    explicit ExactCopy(std::span<const std::uint8_t> bytes)
        : size_(bytes.size()), bytes_(std::make_unique<std::uint8_t[]>(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), bytes_.get());
    }
    std::span<const std::uint8_t> Bytes() const { return {bytes_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

}  // namespace testing_support
