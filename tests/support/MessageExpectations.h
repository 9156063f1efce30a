#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/UserInteraction.h"
#include "tests/support/ScriptedInteraction.h"

namespace testing_support {

// The operation said exactly one thing to the user: this text, in an error box.
inline void ExpectOneError(const ScriptedInteraction& ui, const std::string& text) {
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, text);
    EXPECT_EQ(ui.Messages()[0].kind, common::kError);
}

}  // namespace testing_support
