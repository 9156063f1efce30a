#pragma once

#include <string>

namespace common {

enum class ImageStatus { kOk, kCannotOpen, kUnsupported, kMalformed };

// What the image readers answer: the status, and for a refusal why, as a Japanese sentence the
// user can be shown after the file's name.
struct ImageResult {
    ImageStatus status = ImageStatus::kOk;
    std::string cause;  // empty when kOk
    bool ok() const { return status == ImageStatus::kOk; }
};

}  // namespace common
