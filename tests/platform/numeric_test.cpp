#include "platform/numeric.h"

#include <gtest/gtest.h>

struct ValCase {
    const char* text;
    double expected;
};

TEST(Val, ReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"123", 123},      {"  12.5abc", 12.5}, {"1 2 3", 123},  {"-7.25", -7.25},
        {"+4", 4},         {"abc", 0},          {"", 0},         {".5", 0.5},
        {"3.1.4", 3.1},    {"12,5", 12},        {"1e3", 1000},   {"2e", 2},
        {"  -", 0},        {"15.", 15},         {"0012", 12},    {"7-3", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(num::Val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(RoundHalfEven, StoresHalvesToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},  {-0.5, 0},
                                            {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (auto [v, e] : cases)
        EXPECT_EQ(*num::toInt16(v), e) << v;
}

TEST(RoundHalfEven, RefusesValuesOutsideTheField) {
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
    const FormatCase cases[] = {
        {234.5, "##0.0", "234.5"},   {0.25, "##0.0", "0.3"},    {-0.25, "##0.0", "-0.3"},
        {2.5, "##0", "3"},           {-2.5, "##0", "-3"},       {12, "####0.#", "12."},
        {12.34, "####0.#", "12.3"},  {7, "0000", "0007"},       {2.5, "+#0.0", "+2.5"},
        {2.5, "#0.0", "2.5"},        {1.005, "##0.0#", "1.01"}, {1.1, "##0.0#", "1.1"},
        {3, "0 ", "3 "},             {0.04, "0.0", "0.0"},      {-0.04, "0.0", "0.0"},
        {3.5, "0.00", "3.50"},       {1234.5, "##0", "1235"},   {0.123, "#0.00", "0.12"},
        {2.675, "0.00", "2.68"},     {0, "##0.0", "0.0"},       {45.678, "##0.00", "45.68"},
        {0, "####", ""},             {0.4, "####", ""},         {1250, "####", "1250"},
        {0.5, "###.0", ".5"},        {0, "###.0", ".0"},        {-2.5, "###.0", "-2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
}

TEST(Int, IsFloor) {
    EXPECT_EQ(num::Int(2.7), 2);
    EXPECT_EQ(num::Int(-2.2), -3);
    EXPECT_EQ(num::Int(-2.0), -2);
}
