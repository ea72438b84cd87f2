/*
 * Checks three byte-layout helpers: little-endian integer and float fields placed at any offset,
 * fixed-width text fields, and a one-based array. A fixed text of width N stores exactly N bytes:
 * shorter text is padded with spaces, longer text is cut, and characters outside Latin-1 become
 * '?'.
 */
#include "platform/bytes.h"

#include <gtest/gtest.h>

TEST(LittleEndian, FieldsSitAtTheirOffsetsInByteOrder) {
    std::array<uint8_t, 12> b{};
    bytes::putI16(b, 1, int16_t(-2));  // odd offset on purpose
    bytes::putI32(b, 3, 0x01020304);
    bytes::putF32(b, 7, 1.0f);
    // -2 fills offsets 1–2 as FE FF, 0x01020304 is reversed into offsets 3–6, and 1.0f (IEEE 754
    // bits 0x3F800000) fills 7–10 as 00 00 80 3F. The zero bytes at 0 and 11 show that no write
    // spills past its field.
    const std::array<uint8_t, 12> expected{0,    0xFE, 0xFF, 0x04, 0x03, 0x02,
                                           0x01, 0x00, 0x00, 0x80, 0x3F, 0};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(bytes::getI16(b, 1), -2);
    EXPECT_EQ(bytes::getI32(b, 3), 0x01020304);
    EXPECT_EQ(bytes::getF32(b, 7), 1.0f);
}

struct TextCase {
    const char* name;
    QString in;
    QByteArray stored;
};

TEST(FixedText, PadsCutsAndStoresLatin1) {
    // Two-character "AB" becomes "AB" plus three spaces, and seven characters keep only the first
    // five.
    const TextCase cases[] = {
        {"short is padded", QStringLiteral("AB"), QByteArray("AB   ")},
        {"long is cut", QStringLiteral("ABCDEFG"), QByteArray("ABCDE")},
        {"exact", QStringLiteral("ABCDE"), QByteArray("ABCDE")},
        {"latin1 kept", QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QByteArray("\xE9t\xE9  ")},
        {"outside latin1 is ?", QString::fromUtf8("\xE6\xB8\xA9x"), QByteArray("?x   ")},
    };
    for (const auto& c : cases) {
        FixedText<5> t(c.in);
        std::array<uint8_t, 5> out{};
        t.store(out, 0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), 5), c.stored) << c.name;
    }
    FixedText<5> t(QStringLiteral("AB"));
    EXPECT_EQ(t.text(), QStringLiteral("AB   "));
    EXPECT_EQ(t.trimmed(), QStringLiteral("AB"));
    // A default-built field holds N zero characters, not spaces, and its trimmed text is empty.
    FixedText<3> fresh;
    EXPECT_EQ(fresh.text(), QString(3, QChar(0)));
    EXPECT_EQ(fresh.trimmed(), QString());
}

TEST(OneBased, RefusesIndexesOutsideItsRange) {
    OneBased<int, 3> a;
    a[1] = 5;
    a[3] = 7;
    EXPECT_EQ(a[1], 5);
    // Only indexes 1 to 3 are valid, so 0, 4 and -1 all throw.
    EXPECT_THROW(a[0], std::out_of_range);
    EXPECT_THROW(a[4], std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
}
