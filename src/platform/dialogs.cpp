#include "platform/dialogs.h"

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>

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

Answer unanswered(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        break;
    }
    return Answer::Cancel;
}

} // namespace dlg

bool DialogService::mayReplace(const QString& path, const QString& title, QWidget* parent) {
    return !QFileInfo::exists(path) ||
           msgBox(QFileInfo(path).fileName() + QStringLiteral(" already exists.\nReplace it ?"),
                  dlg::Buttons::YesNo, dlg::Icon::Exclamation, title, parent) == dlg::Answer::Yes;
}

// ---- messages opened without waiting, one at a time ---------------------------------------

namespace {

// A message waiting for its turn, or a step to run in its turn (`then` set).
struct Turn {
    dlg::Message message;
    QPointer<QObject> context;
    bool guarded = false;
    std::function<void(dlg::Answer)> answered;
    std::function<void()> then;

    bool gone() const { return guarded && !context; }
};

} // namespace

struct DialogService::Turns {
    std::deque<Turn> waiting;
    // The message shown: its number (0: none), the object it lives as long as, and what it tells.
    quint64 shown = 0;
    quint64 numbered = 0;
    QPointer<QObject> life;
    Turn current;
};

DialogService::DialogService() : turns_(std::make_shared<Turns>()) {}

DialogService::~DialogService() {
    // A message still open goes with the service, unanswered: nothing of it may call back.
    const QPointer<QObject> life = turns_->life;
    turns_.reset();
    delete life.data();
}

void DialogService::openMessage(const dlg::Message& m, QWidget* parent, QObject* context,
                                std::function<void(dlg::Answer)> answered) {
    Turns& t = *turns_;
    if (t.shown == 0 && t.waiting.empty()) {
        show(m, parent, context, std::move(answered));
        return;
    }
    Turn w;
    w.message = m;
    w.context = context;
    w.guarded = context != nullptr;
    w.answered = std::move(answered);
    t.waiting.push_back(std::move(w));
}

int DialogService::openMessages() const {
    int n = turns_->shown != 0 ? 1 : 0;
    for (const Turn& w : turns_->waiting)
        if (!w.then && !w.gone())
            ++n;
    return n;
}

void DialogService::afterOpenMessages(QObject* context, std::function<void()> then) {
    Turns& t = *turns_;
    if (t.shown == 0 && t.waiting.empty()) {
        then();
        return;
    }
    Turn w;
    w.context = context;
    w.guarded = context != nullptr;
    w.then = std::move(then);
    t.waiting.push_back(std::move(w));
}

void DialogService::show(const dlg::Message& m, QWidget* parent, QObject* context,
                         std::function<void(dlg::Answer)> answered) {
    Turns& t = *turns_;
    const quint64 number = ++t.numbered;
    t.shown = number;
    t.current = Turn{m, context, context != nullptr, std::move(answered), {}};
    // The message lives as long as its context: it goes when the context does.
    auto* life = new QObject(context);
    t.life = life;
    const std::weak_ptr<Turns> weak = turns_;
    // Gone unanswered (with its context, or its window): the next turn comes on the event loop's
    // next turn, not inside the destruction of what took it.
    auto lost = [this, weak, number] {
        const std::shared_ptr<Turns> turns = weak.lock();
        if (!turns || turns->shown != number)
            return;
        turns->shown = 0;
        turns->current = {};
        QTimer::singleShot(0, [this, weak] {
            if (weak.lock())
                nextTurn();
        });
    };
    QObject::connect(life, &QObject::destroyed, lost);
    showMessage(m, parent, life, [this, weak, number, lost](std::optional<dlg::Answer> a) {
        const std::shared_ptr<Turns> turns = weak.lock();
        if (!turns || turns->shown != number)
            return;
        if (!a) {
            lost();
            return;
        }
        const Turn done = std::move(turns->current);
        turns->shown = 0;
        turns->current = {};
        if (QObject* l = turns->life.data())
            l->deleteLater();
        turns->life.clear();
        if (done.answered && !done.gone())
            done.answered(*a);
        if (weak.lock())
            nextTurn();
    });
}

void DialogService::nextTurn() {
    Turns& t = *turns_;
    while (t.shown == 0 && !t.waiting.empty()) {
        Turn w = std::move(t.waiting.front());
        t.waiting.pop_front();
        if (w.gone())
            continue;
        if (w.then) {
            w.then();
            continue;
        }
        show(w.message, nullptr, w.context.data(), std::move(w.answered));
    }
}
