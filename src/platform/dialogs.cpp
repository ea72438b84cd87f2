#include "platform/dialogs.h"

#include <QFileInfo>
#include <QStringList>

namespace dlg {

QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(u';', u' ');
        // The description often carries the pattern already: "Data File(*.qpx)".
        if (desc.contains(u'('))
            desc = desc.left(desc.indexOf(u'(')).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, pattern);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace dlg

bool DialogService::mayReplace(const QString& path, const QString& title, QWidget* parent) {
    return !QFileInfo::exists(path) ||
           msgBox(QFileInfo(path).fileName() + QStringLiteral(" already exists.\nReplace it ?"),
                  dlg::Buttons::YesNo, dlg::Icon::Exclamation, title, parent) == dlg::Answer::Yes;
}
