#pragma once
// The real dialogs: Qt's message boxes, file, colour and printer dialogs, and modal windows shown
// for the user to work.

#include "platform/dialogs.h"

#include <memory>

class QtDialogService : public DialogService {
  public:
    QtDialogService();
    ~QtDialogService() override;

    dlg::Answer message(const dlg::Message& m, QWidget* parent) override;
    std::optional<QString> openFile(const dlg::FileRequest& r, QWidget* parent) override;
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent) override;
    std::optional<Rgb> chooseColor(Rgb initial, QWidget* parent) override;
    bool printerSetup(QPrinter& printer, QWidget* parent) override;

    // The program is told to end (SIGTERM, SIGINT). Every box open closes unanswered, as its
    // Escape closes it (a message with the answer dlg::unanswered gives, a file, colour or
    // printer dialog cancelled, the toolkit's own question inside such a dialog first, so that
    // nothing it asked about is replaced), in whichever window and modal loop it waits; so do the
    // boxes and modal windows opened from then on, at once and unshown, until the end takes over:
    // what a caller does about a box that gave way never waits for a person. `end` runs on the
    // event loop once every box that was waited for has returned to its caller. Only a question
    // that holds the end stays: while one is open the signal asks for nothing more, and an end
    // asked for just before it opened is its to decide. Modal windows open meanwhile are the end's
    // to close, with the program.
    void giveWayToTheEnd(std::function<void()> end);
    // The end's own steps begin (the main window's close): the boxes they show are shown, and
    // wait until they are answered or the program is told to end again.
    void endTakesOver();
    bool givingWayToTheEnd() const override;

  protected:
    int runModal(QDialog& dialog, const QString& windowName) override;
    void showMessage(const dlg::Message& m, QWidget* parent, QObject* life,
                     std::function<void(std::optional<dlg::Answer>)> closed) override;

  private:
    struct Ending;
    // Shows `box` and waits for it; QDialog::Rejected, unshown, while the boxes give way.
    int run(QDialog& box, bool holdsTheEnd = false);
    std::optional<QString> runFileDialog(const dlg::FileRequest& r, QWidget* parent, bool save);
    std::shared_ptr<Ending> ending_;
};
