#include "platform/dialogs.h"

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

using namespace dlg;

Answer ScriptedDialogService::message(const Message& m, QWidget*) {
    asked_.push_back({Kind::Message, m, {}, {}});
    if (!messages_.empty()) {
        Answer a = messages_.front();
        messages_.pop_front();
        return a;
    }
    switch (m.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> ScriptedDialogService::nextFile(Kind kind, const FileRequest& r) {
    asked_.push_back({kind, {}, r, {}});
    if (files_.empty())
        return std::nullopt;
    QString p = files_.front();
    files_.pop_front();
    if (p.isEmpty())
        return std::nullopt;
    return p;
}

std::optional<QString> ScriptedDialogService::openFile(const FileRequest& r, QWidget*) {
    return nextFile(Kind::OpenFile, r);
}

std::optional<QString> ScriptedDialogService::saveFile(const FileRequest& r, QWidget*) {
    return nextFile(Kind::SaveFile, r);
}

std::optional<Rgb> ScriptedDialogService::chooseColor(Rgb, QWidget*) {
    asked_.push_back({Kind::Color, {}, {}, {}});
    if (colors_.empty())
        return std::nullopt;
    auto c = colors_.front();
    colors_.pop_front();
    return c;
}

bool ScriptedDialogService::printerSetup(QPrinter& printer, QWidget*) {
    asked_.push_back({Kind::Printer, {}, {}, {}});
    if (printers_.empty())
        return false;
    const auto choice = std::move(printers_.front());
    printers_.pop_front();
    return choice(printer);
}

int ScriptedDialogService::runModal(QDialog& dialog, const QString& windowName) {
    asked_.push_back({Kind::Modal, {}, {}, windowName});
    // A window nobody works is rejected (QDialog::Rejected).
    if (modals_.empty())
        return 0;
    auto handler = std::move(modals_.front());
    modals_.pop_front();
    return handler(dialog);
}

std::vector<Message> ScriptedDialogService::messages() const {
    std::vector<Message> out;
    for (const auto& a : asked_)
        if (a.kind == Kind::Message)
            out.push_back(a.message);
    return out;
}
