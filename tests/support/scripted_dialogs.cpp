/*
 * Answers each dialog request from a queue of its own kind that the test fills, after logging the
 * request in asked_. Messages share nextAnswer and files share nextFile, and an empty queue falls
 * back to a default answer. A message the program waits for may run a local event loop before it
 * returns. A message it does not wait for is answered later from a timer.
 */
#include "support/scripted_dialogs.h"

#include <QEventLoop>
#include <QTimer>

using namespace dlg;

ScriptedDialogService::Scripted ScriptedDialogService::nextAnswer(const Message& m) {
    asked_.push_back({Kind::Message, m, {}, {}});
    if (!messages_.empty()) {
        const Scripted a = messages_.front();
        messages_.pop_front();
        return a;
    }
    // With no scripted answer, Yes/No boxes get Yes, Retry/Cancel gets Retry, and every other set
    // of buttons gets Ok.
    switch (m.buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return {Answer::Yes, 0, {}};
    case Buttons::RetryCancel:
        return {Answer::Retry, 0, {}};
    default:
        return {Answer::Ok, 0, {}};
    }
}

Answer ScriptedDialogService::message(const Message& m, QWidget*) {
    if (look_)
        look_(m);
    const Scripted a = nextAnswer(m);
    // A local event loop keeps timers and signals running through the delay, as a modal box would.
    if (a.afterMs > 0) {
        QEventLoop reading;
        QTimer::singleShot(a.afterMs, &reading, &QEventLoop::quit);
        reading.exec();
    }
    return a.answer;
}

void ScriptedDialogService::showMessage(const Message& m, QWidget*, QObject* life,
                                        std::function<void(std::optional<Answer>)> closed) {
    const Scripted a = nextAnswer(m);
    // The answer's timer goes with the message.
    auto* timer = new QTimer(life);
    // A timer with a `when` condition repeats every 5 ms until the condition holds; otherwise it
    // fires once after afterMs.
    timer->setSingleShot(!a.when);
    // The timer is a child of `life`, so deleting that object drops the timer and `closed` is
    // never called.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (a.when && !a.when())
            return;
        timer->stop();
        timer->deleteLater();
        closed(a.answer);
    });
    timer->start(a.when ? 5 : a.afterMs);
}

std::optional<QString> ScriptedDialogService::nextFile(Kind kind, const FileRequest& r) {
    asked_.push_back({kind, {}, r, {}});
    if (files_.empty())
        return std::nullopt;
    QString p = files_.front();
    files_.pop_front();
    // A queued empty path stands for Cancel, the same as an empty queue.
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
