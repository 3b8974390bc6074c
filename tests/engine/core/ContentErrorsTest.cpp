/*
 * Checks that a ContentError keeps its file, path and message apart and joins them with colons in
 * what(), leaving out an empty path.
 */
#include "engine/core/ContentErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using Engine::ContentError;

// Thrown exceptions are copied; a copy that can throw would terminate the program.
static_assert(std::is_nothrow_copy_constructible_v<ContentError>);

TEST(ContentError, WhatJoinsFilePathAndMessage) {
    struct Case {
        std::string File, Path, Message, What;
    };
    const Case cases[] = {
        {"assets/loc/quiz.json", "terms[3].translations.xx", "unknown language \"xx\"",
         "assets/loc/quiz.json: terms[3].translations.xx: unknown language \"xx\""},
        {"assets/loc/quiz.json", "", "file not found", "assets/loc/quiz.json: file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            throw ContentError(c.File, c.Path, c.Message);
        } catch (const std::runtime_error& caught) {
            // Caught through the base class, so handlers that know only std::runtime_error still
            // get the whole text. Comparing with a std::string compares characters, not pointers.
            EXPECT_EQ(caught.what(), c.What);
            // A reference cast throws std::bad_cast on a wrong type, so the test fails instead of
            // reading through null.
            const auto& error = dynamic_cast<const ContentError&>(caught);
            EXPECT_EQ(error.File(), c.File);
            EXPECT_EQ(error.Path(), c.Path);
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

} // namespace
