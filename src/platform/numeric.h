#pragma once
// Number rules the profile arithmetic was designed around: reading the leading number of a
// text, integer stores that round halves to even, and display patterns that round halves away
// from zero. They differ on purpose; every caller picks the one its value goes through.

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

namespace num {

// Leading decimal number of a text: blanks anywhere are ignored, "." is the decimal point,
// reading stops at the first character that cannot continue the number; no number reads as 0.
double Val(const QString& text);
// Whether Val finds a number at the start of the text, rather than the 0 of no number.
bool leadsWithNumber(const QString& text);

// A number typed into a box, read as Val reads it, or nothing when it cannot be taken: its
// digits reach past what a double holds ("1e999") or the value lies outside lo..hi.
std::optional<double> typedNumber(const QString& text, double lo, double hi);

// A box's whole text as one decimal number (blanks around it allowed, "." the point, an exponent
// allowed), or nothing when the text is anything else or the number does not fit a double.
std::optional<double> exactNumber(const QString& text);

// The same, but a number too large for a double ("1e400") is a number still, held at the largest
// a double holds, with its sign: a box that takes any number refuses it by its own range.
std::optional<double> heldNumber(const QString& text);

// A number typed into a named box: the box's whole text as exactNumber reads it, taken to the
// nearest whole number (halves to even) when `whole`, within lo..hi; otherwise the refusal that
// names the box, "<name> is not a number !" or the range refusal below. The range is checked on
// the number as it is stored: "200.4" rounds to 200 and fits a range up to 200. Every box that
// refuses bad input by name goes through here, so all say it the same way.
struct BoxEntry {
    std::optional<double> value;
    QString refusal;
};
BoxEntry boxEntry(const QString& text, const QString& name, double lo, double hi,
                  bool whole = false, const QString& unit = QString());

// The same for a box whose number is stored as a whole count of 1/scale units (tenths of a
// degree: scale 10) within lo..hi of those units; the value given is that count. The range is
// checked on the count as stored: "3276.74" is 32767 tenths. The refusal gives the range in the
// box's own unit.
BoxEntry scaledBoxEntry(const QString& text, const QString& name, double scale, double lo,
                        double hi, const QString& unit);

// The refusal of a value outside its range, with the range the box takes and its unit:
// "Line Speed is out of range !\nAllowed: 1 to 200 cm/min".
QString rangeRefusal(const QString& name, double lo, double hi, const QString& unit);

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// Store into a 16-bit or 32-bit field: nearest, halves to even. Empty when out of range.
std::optional<int16_t> toInt16(double value);
std::optional<int32_t> toInt32(double value);

// Like toInt16 but clamped into the field's range instead of refusing.
int16_t toInt16Clamped(double value);

// Floor, as the language's Int.
inline double Int(double value) {
    return std::floor(value);
}

// Display pattern such as "##0", "##0.0", "####0.#", "0000", "+#0.0", "0 ": '0' a digit always
// shown, '#' a digit shown when significant, '.' the decimal point, any other character shown as
// it stands. Rounds half away from zero; no separators; "-" leads a negative value.
QString format(double value, const QString& pattern);

// Plain decimal form of a whole number ("Str$" without the leading blank).
inline QString whole(long long value) {
    return QString::number(value);
}

} // namespace num
