/*
 * Checks the reading of a number at the start of a text, and the rounding of a double to an 8-bit
 * or 16-bit count. toCount8 and toCount16 round half to even. They return an empty optional when
 * the result leaves 0 to 255 or -32768 to 32767. leadingCount8 and leadingCount16 must give what
 * leadingNumber followed by that rounding gives, for every listed text. Each test walks a table
 * and traces the input on failure.
 */
#include "LeadingNumber.h"

#include <gtest/gtest.h>

#include <string>

TEST(LeadingNumberTest, TakesTheLeadingNumber)
{
    struct Case {
        std::string text;
        double value;
    };
    // Blanks, tabs and line breaks between digits are skipped, so "\t7\n8" gives 78. D or d marks
    // an exponent like E, and reading stops at the first other character. An exponent with no
    // digits is dropped, so "1E+" gives 1. "0x10" stops at the x and gives 0, and "1e-400"
    // underflows to 0.
    const Case cases[] = {
        {"  1 2", 12},
        {"-3.5e1x", -35},
        {"1D2", 100},
        {"1d2", 100},
        {"", 0},
        {"x", 0},
        {"12abc", 12},
        {"\t7\n8", 78},
        {"+4", 4},
        {"2.75", 2.75},
        {".5", 0.5},
        {"3.", 3},
        {"1E", 1},
        {"1E+", 1},
        {"1E-1", 0.1},
        {"- 5", -5},
        {"-", 0},
        {".", 0},
        {"1,5", 1},
        {"5\r", 5},
        {"0x10", 0},
        {"-0", 0},
        {"12e)", 12},
        {"12d,3", 12},
        {"12.)", 12},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5,", 123456789012345},
        {"1234567890123456", 1234567890123456},
        {"-9007199254740993", -9007199254740992.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1e-400", 0},
        {"12 e 2", 1200},
        {"12e+ 2", 1200},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(LeadingNumberTest, RoundsHalfToEvenWithinTheCount)
{
    struct Case {
        double value;
        int count8;   // -1: fails
        int count16;  // -99999: fails
    };
    // Worked: 255.5 rounds to the even 256, which fits 16 bits but not 8. -0.5 rounds to zero and
    // counts as 0, while -0.6 rounds to -1 and fails the 8-bit range. 32768 and -32769 lie just
    // outside 16 bits.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {0.49, 0, 0},
        {-0.5, 0, 0},
        {-0.6, -1, -1},
        {255, 255, 255},
        {255.5, -1, 256},
        {256, -1, 256},
        {32767, -1, 32767},
        {32768, -1, -99999},
        {-32768, -1, -32768},
        {-32769, -1, -99999},
        {1e300, -1, -99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto c8 = toCount8(c.value);
        if (c.count8 < 0) {
            EXPECT_FALSE(c8.has_value());
        } else {
            ASSERT_TRUE(c8.has_value());
            EXPECT_EQ(*c8, c.count8);
        }
        const auto c16 = toCount16(c.value);
        // -99999 marks a failure here because -1 is a valid 16-bit count.
        if (c.count16 == -99999) {
            EXPECT_FALSE(c16.has_value());
        } else {
            ASSERT_TRUE(c16.has_value());
            EXPECT_EQ(*c16, c.count16);
        }
    }
}

TEST(LeadingNumberTest, HugeExponentFailsAsACount)
{
    // An exponent beyond the double range must not become a count, in either sign.
    EXPECT_FALSE(toCount16(leadingNumber("1e999")).has_value());
    EXPECT_FALSE(toCount8(leadingNumber("-1e999")).has_value());
}

// A number is read to its nearest double first, and only that value is
// rounded: a text just beside a half rounds away from it, an exact half in
// any spelling goes to the even neighbour.
TEST(LeadingNumberTest, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        std::string text;
        int count8;
    };
    const Case cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"0.5", 0},
        {"254.5", 254},
        {"25e-1", 2},
        {"35D-1", 4},
        {"0.25E1", 2},
        {"2.5000000000000001", 2},
        {"2.50000000000000045", 3},
        {"3.49999999999999955", 3},
        {"-0.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto count = toCount8(leadingNumber(c.text));
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(*count, c.count8);
    }
}

// The readers count whole numbers straight from their digits; every text must
// give the count that rounding its leading number gives.
TEST(LeadingNumberTest, CountsTakenFromTheDigitsAgreeWithRoundedNumbers)
{
    const std::string texts[] = {
        "", "x", ",", "-", "0", "-0", "+0", "1", "+1", "-1", "255", "256", "257", "255)", "256,3",
        "32767", "32768", "-32768", "-32769", "007", "1 2", "12\t", "1\n2", "2.5", "3.5)", "1e2", "1E+2",
        "2D0", "25e-1", "999999999999999", "1000000000000000", "-999999999999999", "99999999999999999999",
        "1,", "1e", "1.", "1.)",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE('"' + text + '"');
        const double number = leadingNumber(text);
        EXPECT_EQ(leadingCount8(text), toCount8(number));
        // The second argument is added before rounding. "0" becomes -1 and has no 8-bit count,
        // while "256" becomes 255 and has one.
        EXPECT_EQ(leadingCount8(text, -1), toCount8(number - 1));
        EXPECT_EQ(leadingCount16(text), toCount16(number));
    }
}
