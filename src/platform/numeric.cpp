#include "platform/numeric.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace num {

namespace {
// The leading number of a text as Val finds it, infinite when it does not fit a double;
// `found` tells whether there was one (no number reads as 0).
double readLeadingNumber(const QString& text, bool* found = nullptr) {
    QString digits;
    digits.reserve(text.size());
    bool seenDigit = false, seenPoint = false, seenExp = false, expSign = false, expDigit = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (digits.isEmpty() && (c == u'+' || c == u'-')) {
            digits += c;
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            if (seenExp)
                expDigit = true;
            else
                seenDigit = true;
            continue;
        }
        if (c == u'.' && !seenPoint && !seenExp) {
            seenPoint = true;
            digits += c;
            continue;
        }
        if ((c == u'e' || c == u'E') && seenDigit && !seenExp) {
            seenExp = true;
            digits += u'e';
            continue;
        }
        if ((c == u'+' || c == u'-') && seenExp && !expSign && !expDigit) {
            expSign = true;
            digits += c;
            continue;
        }
        break;
    }
    if (found)
        *found = seenDigit;
    if (!seenDigit)
        return 0.0;
    if (seenExp && !expDigit) {
        // "12e" or "12e-": the exponent never started.
        digits.truncate(digits.indexOf(u'e'));
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // Out of range fails the conversion: an overflow comes back infinite, an underflow as 0.
    if (!ok)
        return std::isinf(v) ? v : 0.0;
    return v;
}
} // namespace

double Val(const QString& text) {
    const double v = readLeadingNumber(text);
    return std::isfinite(v) ? v : 0.0;
}

bool leadsWithNumber(const QString& text) {
    bool found = false;
    readLeadingNumber(text, &found);
    return found;
}

std::optional<double> typedNumber(const QString& text, double lo, double hi) {
    const double v = readLeadingNumber(text);
    if (!std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

namespace {
// The text is one decimal number, blanks around it allowed, whatever its size.
bool numberSyntax(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}
} // namespace

std::optional<double> exactNumber(const QString& text) {
    const QString t = text.trimmed();
    if (!numberSyntax(t))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> heldNumber(const QString& text) {
    if (const auto v = exactNumber(text))
        return v;
    if (!numberSyntax(text))
        return std::nullopt;
    // Digits past what a double holds: too large, or so small that they read as 0.
    const double v = text.trimmed().toDouble();
    const double largest = std::numeric_limits<double>::max();
    return std::isinf(v) ? std::copysign(largest, v) : 0.0;
}

BoxEntry boxEntry(const QString& text, const QString& name, double lo, double hi, bool whole,
                  const QString& unit) {
    const std::optional<double> v = exactNumber(text);
    if (!v) // a number too large for any field is out of range, not "not a number"
        return {std::nullopt, numberSyntax(text) ? rangeRefusal(name, lo, hi, unit)
                                                 : name + QStringLiteral(" is not a number !")};
    const double taken = whole ? roundHalfEven(*v) : *v;
    if (taken < lo || taken > hi)
        return {std::nullopt, rangeRefusal(name, lo, hi, unit)};
    return {taken, {}};
}

BoxEntry scaledBoxEntry(const QString& text, const QString& name, double scale, double lo,
                        double hi, const QString& unit) {
    const BoxEntry typed = boxEntry(text, name, -std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::max(), false, unit);
    const QString refusal = rangeRefusal(name, lo / scale, hi / scale, unit);
    if (!typed.value)
        return {std::nullopt, typed.refusal.endsWith(QStringLiteral(" is not a number !"))
                                  ? typed.refusal
                                  : refusal};
    const double stored = roundHalfEven(*typed.value * scale);
    if (!std::isfinite(stored) || stored < lo || stored > hi)
        return {std::nullopt, refusal};
    return {stored, {}};
}

QString rangeRefusal(const QString& name, double lo, double hi, const QString& unit) {
    const auto shown = [](double v) { return QString::number(v, 'g', 10); };
    QString allowed = QStringLiteral("Allowed: ") + shown(lo) + QStringLiteral(" to ") + shown(hi);
    if (!unit.isEmpty())
        allowed += u' ' + unit;
    return name + QStringLiteral(" is out of range !\n") + allowed;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value); // default rounding mode is to nearest, ties to even
}

std::optional<int16_t> toInt16(double value) {
    double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int16_t>::min() ||
        r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> toInt32(double value) {
    double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() ||
        r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(r);
}

int16_t toInt16Clamped(double value) {
    if (std::isnan(value))
        return 0;
    double r = roundHalfEven(value);
    if (r < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    if (r > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(r);
}

namespace {

// The shortest decimal text that reads back as the same double (2.675 is "2.675", though the
// double lies a hair below it), rounded half away from zero to `decimals` places by decimal
// digit arithmetic, so that no magnitude loses or gains a digit to binary rounding. Returns the
// whole digits and exactly `decimals` fraction digits of a non-negative finite value.
std::pair<std::string, std::string> roundDecimal(double magnitude, int decimals) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    const bool written = res.ec == std::errc() && res.ptr != buf;
    const std::string text = written ? std::string(buf, res.ptr) : std::string(1, '0');
    const size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);
    const bool roundUp = frac.size() > size_t(decimals) && frac[size_t(decimals)] >= '5';
    frac.resize(size_t(decimals), '0');
    if (roundUp) {
        std::string digits = whole + frac;
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i >= 0)
            ++digits[size_t(i)];
        else
            digits.insert(digits.begin(), '1');
        whole = digits.substr(0, digits.size() - size_t(decimals));
        frac = digits.substr(digits.size() - size_t(decimals));
    }
    return {whole, frac};
}

} // namespace

QString format(double value, const QString& pattern) {
    // Split the pattern into literal prefix, the number section and literal suffix.
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == u'#' || c == u'0' || c == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return pattern;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
    const int minInt = intPart.count(u'0');
    const int maxFrac = fracPart.count(u'0') + fracPart.count(u'#');
    int minFrac = 0;
    for (QChar c : fracPart) {
        if (c == u'0')
            ++minFrac;
        else
            break;
    }

    if (!std::isfinite(value))
        value = 0.0;
    const bool negative = value < 0;
    const auto [intText, fracText] = roundDecimal(std::fabs(value), maxFrac);
    QString intDigits = QString::fromLatin1(intText);
    QString fracDigits = QString::fromLatin1(fracText);
    // Drop optional trailing decimals.
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // Leading zeros only where the pattern asks for them.
    while (intDigits.size() > 1 && intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    QString number = intDigits;
    // A pattern with a point keeps it even when every decimal was optional and dropped
    // ("####0.#" shows 12 as "12."); callers that do not want it remove it themselves.
    // A pattern of optional digits only shows nothing for zero ("####" leaves a zero length
    // blank), as it shows no digit for the zero before a point (".5").
    if (point >= 0)
        number += u'.' + fracDigits;
    bool allZero = true;
    for (QChar c : number)
        if (c.isDigit() && c != u'0')
            allZero = false;
    QString out = prefix + number + suffix;
    if (negative && !allZero)
        out.prepend(u'-');
    return out;
}

} // namespace num
