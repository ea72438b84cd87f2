#pragma once
// The tests' answer to every message box, common dialog and modal window: it records what was
// asked and answers from a script, so no test waits for a person.

#include "platform/dialogs.h"

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Every request is logged; answers come from queues in the order pushed. An
// empty queue gives the default: the first button of a message box, Cancel for a file or colour
// dialog or the printer set-up, and Rejected for a modal window.
class ScriptedDialogService : public DialogService {
  public:
    enum class Kind { Message, OpenFile, SaveFile, Color, Printer, Modal };
    struct Asked {
        Kind kind;
        dlg::Message message;
        dlg::FileRequest file;
        QString windowName; // objectName of a modal window
    };

    dlg::Answer message(const dlg::Message& m, QWidget* parent = nullptr) override;
    std::optional<QString> openFile(const dlg::FileRequest& r, QWidget* parent = nullptr) override;
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent = nullptr) override;
    std::optional<Rgb> chooseColor(Rgb initial, QWidget* parent = nullptr) override;
    bool printerSetup(QPrinter& printer, QWidget* parent = nullptr) override;

    void answerMessage(dlg::Answer a) { messages_.push_back({a, 0, {}}); }
    // The next message is answered only after `ms` of the event loop's time, as a person who
    // reads the box first: a message the program waits for runs the event loop that long (as a
    // modal box does), one it does not wait for stays open that long.
    void answerMessageAfter(dlg::Answer a, int ms) { messages_.push_back({a, ms, {}}); }
    // The next message opened without waiting is answered once `when` holds (looked at on the
    // event loop): a person who reads it until something has happened.
    void answerMessageWhen(dlg::Answer a, std::function<bool()> when) {
        messages_.push_back({a, 0, std::move(when)});
    }
    // An empty text answers a file dialog with Cancel.
    void answerFile(const QString& path) { files_.push_back(path); }
    void answerColor(std::optional<Rgb> c) { colors_.push_back(c); }
    void answerPrinter(bool ok) {
        printers_.push_back([ok](QPrinter&) { return ok; });
    }
    // The choice works the printer as a user would in the dialog and says whether OK was pressed.
    void answerPrinter(std::function<bool(QPrinter&)> choice) {
        printers_.push_back(std::move(choice));
    }
    // The handler works the window as a user would and returns its result code.
    void answerModal(std::function<int(QDialog&)> handler) {
        modals_.push_back(std::move(handler));
    }

    // `look` sees each message box the program waits for as it is asked, while what asked it
    // stands as it was then; an empty one looks no more.
    void whenAsked(std::function<void(const dlg::Message&)> look) { look_ = std::move(look); }

    const std::vector<Asked>& asked() const { return asked_; }
    std::vector<dlg::Message> messages() const;
    void clear() { asked_.clear(); }

  protected:
    int runModal(QDialog& dialog, const QString& windowName) override;
    // A message opened without waiting is answered from the script once its turn has come and
    // its time has passed; it goes unanswered with what it lives as long as (its context, or the
    // responder when a test ends).
    void showMessage(const dlg::Message& m, QWidget* parent, QObject* life,
                     std::function<void(std::optional<dlg::Answer>)> closed) override;

  private:
    std::optional<QString> nextFile(Kind kind, const dlg::FileRequest& r);
    struct Scripted {
        dlg::Answer answer;
        int afterMs;
        std::function<bool()> when;
    };
    Scripted nextAnswer(const dlg::Message& m);
    std::vector<Asked> asked_;
    std::deque<Scripted> messages_;
    std::deque<QString> files_;
    std::deque<std::optional<Rgb>> colors_;
    std::deque<std::function<bool(QPrinter&)>> printers_;
    std::deque<std::function<int(QDialog&)>> modals_;
    std::function<void(const dlg::Message&)> look_;
};
