#pragma once
// Little-endian field access at explicit offsets, and fixed-width single-byte texts, for the
// program's fixed-record files. Nothing here depends on the host's byte order or on how the
// compiler lays out a struct.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace bytes {

inline int16_t getI16(std::span<const uint8_t> b, size_t off) {
    return static_cast<int16_t>(static_cast<uint16_t>(b[off] | (b[off + 1] << 8)));
}
inline int32_t getI32(std::span<const uint8_t> b, size_t off) {
    uint32_t v = uint32_t(b[off]) | (uint32_t(b[off + 1]) << 8) | (uint32_t(b[off + 2]) << 16) |
                 (uint32_t(b[off + 3]) << 24);
    return static_cast<int32_t>(v);
}
inline float getF32(std::span<const uint8_t> b, size_t off) {
    uint32_t v = static_cast<uint32_t>(getI32(b, off));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
inline void putI16(std::span<uint8_t> b, size_t off, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    b[off] = uint8_t(u & 0xFF);
    b[off + 1] = uint8_t(u >> 8);
}
inline void putI32(std::span<uint8_t> b, size_t off, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[off + i] = uint8_t((u >> (8 * i)) & 0xFF);
}
inline void putF32(std::span<uint8_t> b, size_t off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putI32(b, off, static_cast<int32_t>(u));
}

// ISO 8859-1 bytes of a text; a character outside it becomes '?'.
QByteArray toLatin1(const QString& text);

// The characters of a text that one byte a character (ISO 8859-1) cannot hold, each once, in the
// order they stand; a character beyond 16 bits counts as one, not as its two halves.
QStringList unheldCharacters(const QString& text);

// The refusal of a text typed into a named box whose field keeps one byte a character, naming
// each character it cannot hold with its code: `Customer Name cannot hold "Ω" (U+03A9) !` and
// the line "Allowed: Western European letters and signs (ISO 8859-1)". Empty when the field
// holds the whole text. Every box that fills such a field refuses through here, before anything
// is stored, so that no text is kept with "?" in place of what was typed.
QString unheldTextRefusal(const QString& name, const QString& text);

} // namespace bytes

// A text field of exactly N single-byte characters, as the record files hold it. Assigning a
// shorter text pads it with blanks, a longer one is cut. A field that was never assigned holds
// N zero bytes, as a fresh record does.
template <size_t N> class FixedText {
  public:
    FixedText() { raw_.fill(0); }
    FixedText(const QString& text) { set(text); } // NOLINT: assignment from text is the point
    FixedText& operator=(const QString& text) {
        set(text);
        return *this;
    }
    void set(const QString& text) {
        QByteArray b = bytes::toLatin1(text);
        for (size_t i = 0; i < N; ++i)
            raw_[i] = i < size_t(b.size()) ? uint8_t(b[qsizetype(i)]) : uint8_t(' ');
    }
    // The whole field, trailing blanks included.
    QString text() const {
        return QString::fromLatin1(reinterpret_cast<const char*>(raw_.data()), qsizetype(N));
    }
    // The field without its trailing blanks (and without the zero bytes of a fresh field).
    QString trimmed() const {
        size_t n = N;
        while (n > 0 && (raw_[n - 1] == ' ' || raw_[n - 1] == 0))
            --n;
        return QString::fromLatin1(reinterpret_cast<const char*>(raw_.data()), qsizetype(n));
    }
    void load(std::span<const uint8_t> b, size_t off) { std::memcpy(raw_.data(), &b[off], N); }
    void store(std::span<uint8_t> b, size_t off) const { std::memcpy(&b[off], raw_.data(), N); }
    const std::array<uint8_t, N>& raw() const { return raw_; }
    static constexpr size_t size() { return N; }
    bool operator==(const FixedText&) const = default;

  private:
    std::array<uint8_t, N> raw_;
};

// An array indexed from 1 to N, as the record layouts number their entries. An index outside
// 1..N throws instead of touching a neighbouring field.
template <class T, size_t N> class OneBased {
  public:
    T& operator[](long long i) { return items_.at(check(i)); }
    const T& operator[](long long i) const { return items_.at(check(i)); }
    static constexpr size_t size() { return N; }
    static constexpr bool valid(long long i) { return i >= 1 && i <= static_cast<long long>(N); }
    void fill(const T& v) { items_.fill(v); }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + N; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + N; }
    bool operator==(const OneBased&) const = default;

  private:
    static size_t check(long long i) {
        if (!valid(i))
            throw std::out_of_range("index outside 1..N");
        return static_cast<size_t>(i - 1);
    }
    std::array<T, N> items_{};
};
