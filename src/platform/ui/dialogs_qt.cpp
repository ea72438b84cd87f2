#include "platform/ui/dialogs_qt.h"

#include "platform/ui/palette_qt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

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

// The answer of the button that closed the box; none (it gave way, or closed without one).
Answer answerOf(const QMessageBox& box, Buttons buttons) {
    switch (box.standardButton(box.clickedButton())) {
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
        return unanswered(buttons);
    }
}

} // namespace

// The boxes open, and what the end of the program asked of them.
struct QtDialogService::Ending {
    // Kept as plain objects: a box is forgotten from its `destroyed`, when it is a QDialog no
    // longer, and a QPointer<QDialog> read then would take it for one.
    struct Open {
        QPointer<QObject> box;
        bool waited = false; // its asker waits for it in a loop of its own
        bool holdsTheEnd = false;
    };
    std::vector<Open> open;
    bool givingWay = false;
    std::function<void()> end; // to run once the boxes waited for have returned
    bool endPosted = false;

    bool waiting() const {
        return std::any_of(open.begin(), open.end(), [](const Open& o) { return o.waited; });
    }
    void forget(const QObject* box) {
        std::erase_if(open, [box](const Open& o) { return !o.box || o.box == box; });
    }
    // The end runs on the event loop, after what the askers of the boxes do with no answer.
    static void postEnd(const std::shared_ptr<Ending>& e) {
        if (!e->end || e->endPosted || e->waiting())
            return;
        e->endPosted = true;
        QTimer::singleShot(0, qApp, [weak = std::weak_ptr<Ending>(e)] {
            const std::shared_ptr<Ending> e = weak.lock();
            if (!e)
                return;
            e->endPosted = false;
            if (const std::function<void()> end = std::exchange(e->end, {}))
                end();
        });
    }
};

namespace {

// A box the toolkit shows inside one of ours gives way as its Escape closes it, by the key itself:
// a question takes the answer of its escape button, which the toolkit picks and does not tell. A
// file dialog's "... already exists. Do you want to replace it?" and a printer dialog's "... Do
// you want to overwrite it?" take No, and their dialog writes nothing; closed without a button,
// the printer dialog would take its question for a Yes. A box that Escape leaves open is
// rejected.
void closeAsEscapeDoes(QDialog& box) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &escape);
    if (box.isVisible())
        box.reject();
}

// The boxes the toolkit shows inside `box` of its own accord (a file dialog's question before
// it replaces a file), which hold `box`'s answer until they are answered: shown, and none of
// ours (each of ours gives way in its own turn); the innermost first.
std::vector<QPointer<QDialog>> toolkitBoxesIn(QDialog& box,
                                              const std::function<bool(const QDialog*)>& ours) {
    std::vector<std::pair<int, QPointer<QDialog>>> found;
    for (QDialog* inner : box.findChildren<QDialog*>()) {
        if (ours(inner) || !inner->isVisible())
            continue;
        int depth = 0;
        for (QObject* o = inner; o && o != &box; o = o->parent())
            ++depth;
        found.emplace_back(depth, inner);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QPointer<QDialog>> boxes;
    for (const auto& f : found)
        boxes.push_back(f.second);
    return boxes;
}

} // namespace

QtDialogService::QtDialogService() : ending_(std::make_shared<Ending>()) {}

QtDialogService::~QtDialogService() = default;

void QtDialogService::giveWayToTheEnd(std::function<void()> end) {
    const std::shared_ptr<Ending> e = ending_;
    if (std::any_of(e->open.begin(), e->open.end(),
                    [](const Ending::Open& o) { return o.box && o.holdsTheEnd; }))
        return;
    e->givingWay = true;
    e->end = std::move(end);
    // The innermost first, each after the toolkit's own questions inside it. A box's asker may
    // open the next one as it closes: that one is not shown at all now.
    std::vector<QPointer<QObject>> boxes;
    for (const Ending::Open& o : e->open)
        boxes.push_back(o.box);
    const auto ours = [&e](const QDialog* inner) {
        return std::any_of(e->open.begin(), e->open.end(),
                           [inner](const Ending::Open& o) { return o.box == inner; });
    };
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        auto* box = qobject_cast<QDialog*>(it->data());
        if (!box)
            continue;
        const QPointer<QDialog> alive(box);
        for (const QPointer<QDialog>& inner : toolkitBoxesIn(*box, ours))
            if (inner)
                closeAsEscapeDoes(*inner);
        if (alive)
            alive->reject();
    }
    Ending::postEnd(e);
}

void QtDialogService::endTakesOver() {
    ending_->givingWay = false;
}

bool QtDialogService::givingWayToTheEnd() const {
    return ending_->givingWay;
}

int QtDialogService::run(QDialog& box, bool holdsTheEnd) {
    const std::shared_ptr<Ending> e = ending_;
    if (holdsTheEnd) {
        // The end asks, and waits for the answer. An end a later signal asked for before this
        // question came is the one it asks about: its answer decides, and that end, run under
        // the question, would only ask it a second time.
        e->givingWay = false;
        e->end = {};
    } else if (e->givingWay)
        return QDialog::Rejected;
    e->open.push_back({&box, true, holdsTheEnd});
    const int result = box.exec();
    e->forget(&box);
    Ending::postEnd(e);
    return result;
}

Answer QtDialogService::message(const Message& m, QWidget* parent) {
    if (ending_->givingWay && !m.holdsTheEnd)
        return unanswered(m.buttons);
    QMessageBox box(parent);
    setUp(box, m);
    run(box, m.holdsTheEnd);
    return answerOf(box, m.buttons);
}

void QtDialogService::showMessage(const Message& m, QWidget* parent, QObject* life,
                                  std::function<void(std::optional<Answer>)> closed) {
    const std::shared_ptr<Ending> e = ending_;
    if (e->givingWay) {
        // Closed as it opens, on the event loop's next turn, as a box shown without waiting is.
        QTimer::singleShot(0, life, [closed, a = unanswered(m.buttons)] { closed(a); });
        return;
    }
    auto* box = new QMessageBox(parent);
    setUp(*box, m);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    e->open.push_back({box, false, false});
    QPointer<QObject> alive(life);
    // Told once: answered, or gone with its window unanswered.
    auto told = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::finished, box, [=] {
        if (std::exchange(*told, true) || !alive)
            return;
        closed(answerOf(*box, m.buttons));
    });
    QObject::connect(box, &QObject::destroyed, [=, weak = std::weak_ptr<Ending>(e)](QObject* gone) {
        if (const std::shared_ptr<Ending> e = weak.lock())
            e->forget(gone);
        if (!std::exchange(*told, true) && alive)
            closed(std::nullopt);
    });
    QObject::connect(life, &QObject::destroyed, box, &QWidget::close);
    box->show();
}

std::optional<QString> QtDialogService::runFileDialog(const FileRequest& r, QWidget* parent,
                                                      bool save) {
    QFileDialog d(parent, r.title, r.folder, toQtFilter(r.filter));
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = d.nameFilters();
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        d.selectNameFilter(filters[r.filterIndex - 1]);
    if (!r.fileName.isEmpty() && !r.fileName.contains(u'*'))
        d.selectFile(r.fileName);
    if (run(d) != QDialog::Accepted || d.selectedFiles().isEmpty())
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
    QColorDialog d(toQColor(initial), parent);
    if (run(d) != QDialog::Accepted || !d.selectedColor().isValid())
        return std::nullopt;
    return toRgb(d.selectedColor());
}
bool QtDialogService::printerSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog d(&printer, parent);
    return run(d) == QDialog::Accepted;
}
int QtDialogService::runModal(QDialog& dialog, const QString&) {
    // A window is not shown while the boxes give way; one open is closed by the end itself.
    if (ending_->givingWay)
        return QDialog::Rejected;
    return dialog.exec();
}
