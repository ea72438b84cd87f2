/*
 * Turns text into one-byte ISO 8859-1 form and finds the characters that form cannot hold.
 * unheldTextRefusal builds on unheldCharacters, so a box can refuse such text before toLatin1
 * would store '?' in its place.
 */
#include "platform/bytes.h"

namespace bytes {

QByteArray toLatin1(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    return out;
}

QStringList unheldCharacters(const QString& text) {
    QStringList out;
    for (const uint code : text.toUcs4()) {
        if (code <= 0xFF)
            continue;
        const char32_t c = code;
        const QString one = QString::fromUcs4(&c, 1);
        if (!out.contains(one))
            out.append(one);
    }
    return out;
}

QString unheldTextRefusal(const QString& name, const QString& text) {
    const QStringList unheld = unheldCharacters(text);
    if (unheld.isEmpty())
        return {};
    QStringList named;
    for (const QString& c : unheld)
        named.append(
            QStringLiteral("\"%1\" (U+%2)")
                .arg(c,
                     QString::number(c.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0')));
    return name + QStringLiteral(" cannot hold ") + named.join(QStringLiteral(", ")) +
           QStringLiteral(" !\nAllowed: Western European letters and signs (ISO 8859-1)");
}

} // namespace bytes
