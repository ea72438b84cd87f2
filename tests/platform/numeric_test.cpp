/*
 * Tests for the num helpers, each fed a table of texts or values checked against the expected
 * result, with the text or value reported on a failure. Val reads the number a text begins with.
 * exactNumber takes only a text that is one number, and typedNumber refuses a number outside its
 * range. boxEntry and scaledBoxEntry turn a box's text into a stored value or a refusal naming the
 * box. toInt16 and toInt32 round halves to even, format renders a value through a picture of 0, #
 * and other characters, and Int floors.
 */
#include "platform/numeric.h"

#include <gtest/gtest.h>

struct ValCase {
    const char* text;
    double expected;
};

TEST(Val, ReadsTheLeadingNumber) {
    // Spaces between digits are skipped, so "1 2 3" reads as 123; reading stops at a second point
    // ("3.1.4" gives 3.1), at a comma, or at a sign after digits, and an exponent with no digits
    // is dropped ("2e" gives 2).
    const ValCase cases[] = {
        {"123", 123},   {"  12.5abc", 12.5}, {"1 2 3", 123}, {"-7.25", -7.25},
        {"+4", 4},      {"abc", 0},          {"", 0},        {".5", 0.5},
        {"3.1.4", 3.1}, {"12,5", 12},        {"1e3", 1000},  {"2e", 2},
        {"  -", 0},     {"15.", 15},         {"0012", 12},   {"7-3", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(num::Val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Whether a number leads, as Val reads one: signs that no digit follows, or a second sign,
// lead to none.
TEST(Val, SaysWhetherANumberLeads) {
    // A space after the point is skipped, so ". 5" leads; a lone sign or "+-5" leads to none.
    const std::pair<const char*, bool> cases[] = {
        {"12", true}, {" -3", true},  {".5", true}, {" 1 0", true}, {"abc", false},
        {"", false},  {"+-5", false}, {"-", false}, {". 5", true},  {"e3", false},
    };
    for (const auto& [text, leads] : cases)
        EXPECT_EQ(num::leadsWithNumber(QString::fromLatin1(text)), leads) << text;
}

// A typed number that does not fit is refused rather than read as something else.
TEST(TypedNumber, RefusesWhatIsNotFiniteOrOutsideTheField) {
    // typedNumber gives an optional: a value is accepted, and no value means refused.
    EXPECT_EQ(num::typedNumber("12.5", 0, 100), 12.5);
    EXPECT_EQ(num::typedNumber("abc", 0, 100), 0.0); // no number reads as 0, as Val does
    // This underflows to 0, which lies in the range, so it is taken.
    EXPECT_EQ(num::typedNumber("1e-999", -1, 1), 0.0);
    EXPECT_FALSE(num::typedNumber("1e999", -1e308, 1e308));
    EXPECT_FALSE(num::typedNumber("-1e999", -1e308, 1e308));
    // This is finite but above the field's upper bound of 100000, so it is refused.
    EXPECT_FALSE(num::typedNumber("1e38", 0, 100000));
    EXPECT_FALSE(num::typedNumber("-0.5", 0, 100));
    EXPECT_EQ(num::typedNumber("100", 0, 100), 100.0);
    // Val reads an overflowing exponent as 0, while typedNumber refuses the same text.
    EXPECT_EQ(num::Val("1e999"), 0.0);
}

TEST(ExactNumber, TakesOnlyATextThatIsOneNumber) {
    // Spaces around the number are allowed, but text after it, an inner space, hex, a comma or a
    // doubled sign make the text no number.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12},   {" -3.5 ", -3.5}, {".5", 0.5},   {"7.", 7},   {"1e3", 1000}, {"+4", 4},
        {"abc", {}},  {"", {}},         {"12abc", {}}, {"1 2", {}}, {"1e999", {}}, {"-", {}},
        {"0x10", {}}, {"1,5", {}},      {"--1", {}},   {"1e", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(num::exactNumber(QString::fromLatin1(text)), expected) << text;
}

TEST(BoxEntry, TakesTheWholeTextAsANumberOrRefusesByTheBoxName) {
    struct Case {
        const char* text;
        bool whole;
        std::optional<double> value;
        const char* refusal;
    };
    // With whole set, the value is rounded half to even before the range check, so "50.5" stores
    // 50 and "100.5" stores 100.
    const Case cases[] = {
        {" 23.25 ", false, 23.25, ""},
        {"50.5", true, 50, ""},
        {"-10", false, -10, ""},
        {"abc", false, std::nullopt, "Start Temp is not a number !"},
        {"", false, std::nullopt, "Start Temp is not a number !"},
        {"12abc", false, std::nullopt, "Start Temp is not a number !"},
        {"100.1", false, std::nullopt, "Start Temp is out of range !\nAllowed: -10 to 100 'C"},
        {"1e999", false, std::nullopt, "Start Temp is out of range !\nAllowed: -10 to 100 'C"},
        {"-10.6", true, std::nullopt, "Start Temp is out of range !\nAllowed: -10 to 100 'C"},
        // The range holds for the number as stored: a whole number's range is checked after the
        // rounding.
        {"100.4", true, 100, ""},
        {"100.5", true, 100, ""}, // halves to even
        {"-10.4", true, -10, ""},
        {"100.6", true, std::nullopt, "Start Temp is out of range !\nAllowed: -10 to 100 'C"},
        {"101.5", true, std::nullopt, "Start Temp is out of range !\nAllowed: -10 to 100 'C"},
    };
    for (const Case& c : cases) {
        const num::BoxEntry e =
            num::boxEntry(QString::fromLatin1(c.text), QStringLiteral("Start Temp"), -10, 100,
                          c.whole, QStringLiteral("'C"));
        // An accepted entry has an empty refusal, and a refused one has no value.
        EXPECT_EQ(e.value, c.value) << c.text;
        EXPECT_EQ(e.refusal, QString::fromLatin1(c.refusal)) << c.text;
    }
}

// A box stored in tenths: its range is that of the stored count, checked after the rounding.
TEST(BoxEntry, ATenthsBoxIsCheckedAsItIsStored) {
    struct Case {
        const char* text;
        std::optional<double> tenths;
    };
    // The text times 10 is rounded half to even. 3276.75 gives 32767.5, which becomes 32768, one
    // past the top, so it is refused; 23.25 gives 232.5, which becomes 232; 23.35 gives 233.5,
    // which becomes 234.
    const Case cases[] = {
        {"3276.74", 32767},   {"3276.75", std::nullopt},  {"3276.76", std::nullopt},
        {"-3276.84", -32768}, {"-3276.86", std::nullopt}, {"23.25", 232},
        {"23.35", 234}};
    // The allowed range is shown as the stored bounds divided by the scale: -32768 / 10 is
    // -3276.8.
    const QString range = QStringLiteral("T is out of range !\nAllowed: -3276.8 to 3276.7 'C");
    for (const Case& c : cases) {
        const num::BoxEntry e =
            num::scaledBoxEntry(QString::fromLatin1(c.text), QStringLiteral("T"), 10, -32768, 32767,
                                QStringLiteral("'C"));
        EXPECT_EQ(e.value, c.tenths) << c.text;
        EXPECT_EQ(e.refusal, c.tenths ? QString() : range) << c.text;
    }
    EXPECT_EQ(num::scaledBoxEntry(QStringLiteral("warm"), QStringLiteral("T"), 10, -32768, 32767,
                                  QStringLiteral("'C"))
                  .refusal,
              QStringLiteral("T is not a number !"));
}

TEST(RoundHalfEven, StoresHalvesToTheEvenNeighbour) {
    // Halves go to the even neighbour (2.5 becomes 2, -1.5 becomes -2); other values go to the
    // nearest integer.
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (auto [v, e] : cases)
        EXPECT_EQ(*num::toInt16(v), e) << v;
}

TEST(RoundHalfEven, RefusesValuesOutsideTheField) {
    // toInt16Clamped pins at the int16 bounds where toInt16 refuses.
    EXPECT_FALSE(num::toInt16(32767.5).has_value()); // rounds to 32768
    EXPECT_EQ(*num::toInt16(32766.5), 32766);
    EXPECT_EQ(*num::toInt16(-32768.4), -32768);
    EXPECT_FALSE(num::toInt16(1e9).has_value());
    EXPECT_EQ(num::toInt16Clamped(1e9), 32767);
    EXPECT_EQ(num::toInt16Clamped(-1e9), -32768);
    EXPECT_FALSE(num::toInt32(3e9).has_value());
}

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(Format, RoundsHalfAwayFromZeroAtTheShownDecimals) {
    // Halves round away from zero at the shown decimals, so 1.005 gives 1.01 and 2.675 gives 2.68.
    // A pattern of only # shows nothing for a value that rounds to 0. A leading # before the point
    // drops the zero (0.5 gives ".5"). "12." keeps its point when the optional decimal is empty. A
    // negative value that rounds to zero shows no minus sign.
    const FormatCase cases[] = {
        {234.5, "##0.0", "234.5"},
        {0.25, "##0.0", "0.3"},
        {-0.25, "##0.0", "-0.3"},
        {2.5, "##0", "3"},
        {-2.5, "##0", "-3"},
        {12, "####0.#", "12."},
        {12.34, "####0.#", "12.3"},
        {7, "0000", "0007"},
        {2.5, "+#0.0", "+2.5"},
        {2.5, "#0.0", "2.5"},
        {1.005, "##0.0#", "1.01"},
        {1.1, "##0.0#", "1.1"},
        {3, "0 ", "3 "},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},
        {3.5, "0.00", "3.50"},
        {1234.5, "##0", "1235"},
        {0.123, "#0.00", "0.12"},
        {2.675, "0.00", "2.68"},
        {0, "##0.0", "0.0"},
        {45.678, "##0.00", "45.68"},
        {9.95, "0.0", "10.0"},
        {-999.5, "##0", "-1000"},
        {0.0000001, "0.0", "0.0"},
        {0, "####", ""},
        {0.4, "####", ""},
        {1250, "####", "1250"},
        {0.5, "###.0", ".5"},
        {0, "###.0", ".0"},
        {-2.5, "###.0", "-2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::format(c.value, QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
}

// A large value gets no rounding nudge of its own: the decimal value is rounded, exactly.
TEST(Format, RoundsExactlyAtEveryMagnitude) {
    // 4503599627370495.5 is exactly representable and ends in a half, so it goes away from zero to
    // ...496.
    const FormatCase cases[] = {
        {123456789, "##0.0", "123456789.0"},
        {123456789.25, "##0.0", "123456789.3"},
        {123456789.24, "##0.0", "123456789.2"},
        {99999999.95, "##0.0", "100000000.0"},
        {4503599627370495.5, "##0", "4503599627370496"},
        {1e20, "##0", "100000000000000000000"},
        {-1e20, "##0.0", "-100000000000000000000.0"},
        {1e-300, "0.00", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::format(c.value, QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
}

// Int floors rather than truncates, so -2.2 gives -3.
TEST(Int, IsFloor) {
    EXPECT_EQ(num::Int(2.7), 2);
    EXPECT_EQ(num::Int(-2.2), -3);
    EXPECT_EQ(num::Int(-2.0), -2);
}
