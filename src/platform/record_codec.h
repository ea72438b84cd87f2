/*
 * Reader and Writer offer the same member names, so a layout function templated on its visitor
 * runs unchanged in both directions. Reader copies each field out of a read-only byte span, and
 * Writer puts it back at the same offset in a writable one. One-based arrays are laid out
 * contiguously, with element i at off plus its width times (i - 1).
 */
#pragma once
// One layout table per record serves both directions: a layout function names each field with
// its offset, and is run with a Reader to decode or a Writer to encode.

#include "platform/bytes.h"

#include <span>

namespace bytes {

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    void i16(size_t off, int16_t& v) { v = getI16(b_, off); }
    void i32(size_t off, int32_t& v) { v = getI32(b_, off); }
    void f32(size_t off, float& v) { v = getF32(b_, off); }
    template <size_t N> void text(size_t off, FixedText<N>& t) { t.load(b_, off); }
    // For N = 3 at off 10, elements 1, 2 and 3 come from offsets 10, 12 and 14. The four-byte
    // kinds below step by 4 instead.
    template <size_t N> void i16s(size_t off, OneBased<int16_t, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            a[long(i)] = getI16(b_, off + 2 * (i - 1));
    }
    template <size_t N> void i32s(size_t off, OneBased<int32_t, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            a[long(i)] = getI32(b_, off + 4 * (i - 1));
    }
    template <size_t N> void f32s(size_t off, OneBased<float, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            a[long(i)] = getF32(b_, off + 4 * (i - 1));
    }

  private:
    std::span<const uint8_t> b_;
};

class Writer {
  public:
    explicit Writer(std::span<uint8_t> b) : b_(b) {}
    // Fields are taken by const reference, so a layout function can pass the Writer the same
    // lvalue fields it passes the Reader.
    void i16(size_t off, const int16_t& v) { putI16(b_, off, v); }
    void i32(size_t off, const int32_t& v) { putI32(b_, off, v); }
    void f32(size_t off, const float& v) { putF32(b_, off, v); }
    template <size_t N> void text(size_t off, const FixedText<N>& t) { t.store(b_, off); }
    template <size_t N> void i16s(size_t off, const OneBased<int16_t, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            putI16(b_, off + 2 * (i - 1), a[long(i)]);
    }
    template <size_t N> void i32s(size_t off, const OneBased<int32_t, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            putI32(b_, off + 4 * (i - 1), a[long(i)]);
    }
    template <size_t N> void f32s(size_t off, const OneBased<float, N>& a) {
        for (size_t i = 1; i <= N; ++i)
            putF32(b_, off + 4 * (i - 1), a[long(i)]);
    }

  private:
    std::span<uint8_t> b_;
};

} // namespace bytes
