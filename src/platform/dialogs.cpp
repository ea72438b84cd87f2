#include "platform/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

Answer QtDialogService::message(const Message& m, QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (m.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    // A box is at least as wide as its title with the window manager's buttons beside it, so
    // that the title is never shortened ("File Open Error", not "File... Error").
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int width = QFontMetrics(titleFont).horizontalAdvance(m.title) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

static std::optional<QString> runFileDialog(const FileRequest& r, QWidget* parent, bool save) {
    QFileDialog d(parent, r.title, r.folder, toQtFilter(r.filter));
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = d.nameFilters();
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        d.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.fileName.isEmpty() && !r.fileName.contains(u'*'))
        d.selectFile(r.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(d.selectedFiles().first());
}

std::optional<QString> QtDialogService::openFile(const FileRequest& r, QWidget* parent) {
    return runFileDialog(r, parent, false);
}
std::optional<QString> QtDialogService::saveFile(const FileRequest& r, QWidget* parent) {
    return runFileDialog(r, parent, true);
}
std::optional<QColor> QtDialogService::chooseColor(const QColor& initial, QWidget* parent) {
    QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}
bool QtDialogService::printerSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog d(&printer, parent);
    return d.exec() == QDialog::Accepted;
}
int QtDialogService::execModal(QDialog& dialog) {
    return dialog.exec();
}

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

std::optional<QColor> ScriptedDialogService::chooseColor(const QColor&, QWidget*) {
    asked_.push_back({Kind::Color, {}, {}, {}});
    if (colors_.empty())
        return std::nullopt;
    auto c = colors_.front();
    colors_.pop_front();
    return c;
}

bool ScriptedDialogService::printerSetup(QPrinter&, QWidget*) {
    asked_.push_back({Kind::Printer, {}, {}, {}});
    if (printers_.empty())
        return false;
    bool ok = printers_.front();
    printers_.pop_front();
    return ok;
}

int ScriptedDialogService::execModal(QDialog& dialog) {
    asked_.push_back({Kind::Modal, {}, {}, dialog.objectName()});
    if (modals_.empty())
        return QDialog::Rejected;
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
