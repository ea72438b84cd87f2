#include "platform/bytes.h"

namespace bytes {

QByteArray toLatin1(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
    return out;
}

} // namespace bytes
