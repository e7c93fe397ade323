/*
 * Checks that a grammar error is caught as a TError with code 12 and the file name, that it keeps
 * its line and column, and that each copy owns a separate text.
 */
#include "engine/core/error.h"

#include <gtest/gtest.h>

TEST(TError, GrammarErrorIsCaughtAsErrorAndCopiesItsText) {
    try {
        std::string name = "system.cfg";
        TErrorGramatico thrown(ERR_SCRIPT_WORD, name, 3, 7);
        name[0] = 'X'; // the error owns its own copy
        throw thrown;
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), 12);
        EXPECT_STREQ(error.GetText(), "system.cfg");
        const auto* grammar = dynamic_cast<const TErrorGramatico*>(&error);
        ASSERT_NE(grammar, nullptr);
        EXPECT_EQ(grammar->GetLine(), 3);
        EXPECT_EQ(grammar->GetColumn(), 7);
        TErrorGramatico copy = *grammar;
        EXPECT_STREQ(copy.GetText(), "system.cfg");
        // The copy's text is equal but lives at a different address, which shows the copy made its
        // own buffer.
        EXPECT_NE(copy.GetText(), grammar->GetText());
    }
}
