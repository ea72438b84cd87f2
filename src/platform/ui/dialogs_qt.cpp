#include "platform/ui/dialogs_qt.h"

#include "platform/ui/palette_qt.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

using namespace dlg;

int DialogService::execModal(QDialog& dialog) {
    return runModal(dialog, dialog.objectName());
}

namespace {

// A message box as the program shows every one: title, text, icon and buttons.
void setUp(QMessageBox& box, const Message& m) {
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
}

Answer answerOf(int button, Buttons buttons) {
    switch (button) {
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
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

} // namespace

Answer QtDialogService::message(const Message& m, QWidget* parent) {
    QMessageBox box(parent);
    setUp(box, m);
    return answerOf(box.exec(), m.buttons);
}

void QtDialogService::showMessage(const Message& m, QWidget* parent, QObject* life,
                                  std::function<void(std::optional<Answer>)> closed) {
    auto* box = new QMessageBox(parent);
    setUp(*box, m);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QPointer<QObject> alive(life);
    // Told once: answered, or gone with its window unanswered.
    auto told = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box, [=] {
        if (std::exchange(*told, true) || !alive)
            return;
        closed(answerOf(box->standardButton(box->clickedButton()), m.buttons));
    });
    QObject::connect(box, &QObject::destroyed, [=] {
        if (!std::exchange(*told, true) && alive)
            closed(std::nullopt);
    });
    QObject::connect(life, &QObject::destroyed, box, &QWidget::close);
    box->show();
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
std::optional<Rgb> QtDialogService::chooseColor(Rgb initial, QWidget* parent) {
    QColor c = QColorDialog::getColor(toQColor(initial), parent);
    if (!c.isValid())
        return std::nullopt;
    return toRgb(c);
}
bool QtDialogService::printerSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog d(&printer, parent);
    return d.exec() == QDialog::Accepted;
}
int QtDialogService::runModal(QDialog& dialog, const QString&) {
    return dialog.exec();
}
