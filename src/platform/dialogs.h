#pragma once
// Every message box, common dialog and modal window goes through one DialogService. The program
// installs QtDialogService (dialogs_qt.h); tests install their own responder, which records what
// was asked and answers from a script, so no test waits for a person.

#include "platform/palette.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QObject;
class QWidget;
class QPrinter;

namespace dlg {

enum class Icon { None, Critical, Exclamation, Question, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // The question the program's end asks before it would let go of what cannot be had again (a
    // run not saved): every answer to it is the user's own, so the end waits for it, and a signal
    // to end (which asks for that very end) leaves it open. Every other box gives way to the end.
    bool holdsTheEnd = false;
};

// What a box closed without an answer (Escape, its window's close, the end of the program) tells
// its asker: OK when that is its only button, else Cancel, or No when it has no Cancel.
Answer unanswered(Buttons buttons);

// An open or save dialog. The filter is written as the program's file dialogs take it:
// "Data File(*.qpx)|*.qpx|All Files(*.*)|*.*", pairs of description and pattern.
struct FileRequest {
    QString title;
    QString folder;
    QString fileName; // what the name box starts with
    QString filter;
    int filterIndex = 1; // 1-based pair of the filter selected first
};

// Turns "desc|pattern|desc|pattern" into the "desc (pattern);;..." form of Qt's dialogs.
QString toQtFilter(const QString& filter);

} // namespace dlg

class DialogService {
  public:
    DialogService();
    virtual ~DialogService();
    DialogService(const DialogService&) = delete;
    DialogService& operator=(const DialogService&) = delete;

    virtual dlg::Answer message(const dlg::Message& m, QWidget* parent = nullptr) = 0;
    // Opens a message box and returns at once: the event loop runs on while it is open (a live
    // run goes on polling under it), and `answered`, when set, is told the answer once it is
    // closed, unless `context` is gone by then. Such messages come one at a time, in the order
    // they were opened: one opened while another is open waits for its turn, and is then shown
    // over no window in particular (its own may be gone). A message whose `context` goes before
    // it is answered goes with it, unanswered, shown or waiting.
    void openMessage(const dlg::Message& m, QWidget* parent, QObject* context,
                     std::function<void(dlg::Answer)> answered);
    // Messages opened without waiting and not answered yet: the one shown and those waiting.
    int openMessages() const;
    // Runs `then` in its turn after the messages opened without waiting before it: at once when
    // none is open, otherwise once they have been answered (or have gone), unless `context` is
    // gone by then. What `then` shows follows what was shown before it.
    void afterOpenMessages(QObject* context, std::function<void()> then);
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const dlg::FileRequest& r,
                                            QWidget* parent = nullptr) = 0;
    virtual std::optional<QString> saveFile(const dlg::FileRequest& r,
                                            QWidget* parent = nullptr) = 0;
    virtual std::optional<Rgb> chooseColor(Rgb initial, QWidget* parent = nullptr) = 0;
    // Printer set-up; true when the user confirmed.
    virtual bool printerSetup(QPrinter& printer, QWidget* parent = nullptr) = 0;
    // Shows a window modally and returns its result code. Only a window has one to show, so this
    // is defined with the windows (dialogs_qt.cpp).
    int execModal(QDialog& dialog);

    // Whether a save may write `path`: yes when no file is there, else the user's answer to
    // "<name> already exists.\nReplace it ?" (Yes / No, exclamation icon) under `title`. Every
    // command that saves under a name the user did not just type asks by this one rule.
    bool mayReplace(const QString& path, const QString& title, QWidget* parent = nullptr);

    // The program was told to end (a signal) and the boxes give way to that end: what asked one
    // goes on as without an answer. False where nothing ends the program so.
    virtual bool givingWayToTheEnd() const { return false; }

    // Shorthand for the common message box.
    dlg::Answer msgBox(const QString& text, dlg::Buttons buttons, dlg::Icon icon,
                       const QString& title, QWidget* parent = nullptr) {
        return message({text, title, icon, buttons}, parent);
    }

  protected:
    // The modal window of execModal, with its objectName.
    virtual int runModal(QDialog& dialog, const QString& windowName) = 0;
    // Shows a message box without waiting for it. `closed` is told the answer when the box is
    // closed, or nothing when it went unanswered (its window went); when `life` goes first, the
    // box goes with it and `closed` is not told.
    virtual void showMessage(const dlg::Message& m, QWidget* parent, QObject* life,
                             std::function<void(std::optional<dlg::Answer>)> closed) = 0;

  private:
    struct Turns;
    void nextTurn();
    void show(const dlg::Message& m, QWidget* parent, QObject* context,
              std::function<void(dlg::Answer)> answered);
    std::shared_ptr<Turns> turns_;
};
