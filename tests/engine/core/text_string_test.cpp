/*
 * Checks TString's rules: null or empty text is stored as null with length 0, and copies and moves
 * keep their own text. It also covers integer and printf-style formatting, and case-insensitive
 * comparison in which null equals nothing, not even null.
 */
#include "engine/core/text_string.h"

#include <gtest/gtest.h>

TEST(TString, EmptyTextIsNull) {
    struct Case {
        const char* assigned;
        bool null;
        int32_t length;
    };
    const Case cases[] = {{nullptr, true, 0}, {"", true, 0}, {"a", false, 1}, {"Vorn", false, 4}};
    for (const Case& c : cases) {
        // Starting from existing text makes the assignment replace a buffer rather than just fill
        // an empty one.
        TString text("previous");
        text = c.assigned;
        EXPECT_EQ(text.Get() == nullptr, c.null) << (c.assigned ? c.assigned : "(null)");
        EXPECT_EQ(text.Length(), c.length);
    }
}

TEST(TString, CopiesAreIndependent) {
    TString a("Graficos");
    TString b(a);
    a += "\\Guis";
    EXPECT_STREQ(b.Get(), "Graficos");
    EXPECT_STREQ(a.Get(), "Graficos\\Guis");
    a = a.Get(); // assigning its own buffer keeps the text
    EXPECT_STREQ(a.Get(), "Graficos\\Guis");
    b = std::move(a);
    EXPECT_STREQ(b.Get(), "Graficos\\Guis");
}

TEST(TString, NumbersAndFormats) {
    TString text;
    // Written as -2147483647 - 1 because 2147483648 does not fit an int literal. SetInt must print
    // the sign and all ten digits.
    text.SetInt(-2147483647 - 1);
    EXPECT_STREQ(text.Get(), "-2147483648");
    text.Format("Foto%03d.png", 7);
    EXPECT_STREQ(text.Get(), "Foto007.png");
    text.Format("%s", "");
    EXPECT_EQ(text.Get(), nullptr);
    TString empty;
    empty += "";
    EXPECT_EQ(empty.Get(), nullptr);
    empty += "x";
    EXPECT_STREQ(empty.Get(), "x");
}

TEST(TString, ComparisonIgnoresCaseAndNullEqualsNothing) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        int sign;
    };
    const Case cases[] = {
        {"Render", "render", true, 0}, {"MAPAS\\X.TXT", "mapas\\x.txt", true, 0},
        {"abc", "abd", false, -1},     {"abc", "ab", false, 1},
        {nullptr, nullptr, false, 0},  {nullptr, "a", false, -1},
        {"a", nullptr, false, 1},      {"\xC1", "\xE1", false, -1},
    };
    for (const Case& c : cases) {
        TString a(c.a);
        EXPECT_EQ(a == c.b, c.equal) << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
        int compared = a.Compare(c.b);
        // Maps Compare's result to -1, 0 or 1, since only its sign is checked.
        EXPECT_EQ((compared > 0) - (compared < 0), c.sign);
    }
}
