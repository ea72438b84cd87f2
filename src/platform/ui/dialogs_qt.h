#pragma once
// The real dialogs: Qt's message boxes, file, colour and printer dialogs, and modal windows shown
// for the user to work.

#include "platform/dialogs.h"

class QtDialogService : public DialogService {
  public:
    dlg::Answer message(const dlg::Message& m, QWidget* parent) override;
    std::optional<QString> openFile(const dlg::FileRequest& r, QWidget* parent) override;
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent) override;
    std::optional<Rgb> chooseColor(Rgb initial, QWidget* parent) override;
    bool printerSetup(QPrinter& printer, QWidget* parent) override;

  protected:
    int runModal(QDialog& dialog, const QString& windowName) override;
    void showMessage(const dlg::Message& m, QWidget* parent, QObject* life,
                     std::function<void(std::optional<dlg::Answer>)> closed) override;
};
