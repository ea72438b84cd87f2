#pragma once
// A workbook of one sheet written with libxlsxwriter in its constant-memory mode: each row goes
// to a scratch file as soon as the next one starts, so a sheet of any length costs little memory.

#include "report/excel_export.h"

#include <QString>
#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class XlsxSheetWriter : public SheetWriter {
  public:
    XlsxSheetWriter(const QString& path, const QString& sheetName);
    ~XlsxSheetWriter() override;
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    void setColumnWidth(double width) override;
    // An empty text leaves the cell empty.
    void text(int row, int column, const QString& text) override;
    void number(int row, int column, double value, const QString& format) override;

    // Writes the file. False when it or any cell before it failed; error() then says why.
    bool close();
    const QString& error() const { return error_; }

  private:
    void check(int code);
    // The cell format of a number format, made once per workbook.
    lxw_format* numberFormat(const QString& format);
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QString error_;
    std::map<QString, lxw_format*> formats_;
};
