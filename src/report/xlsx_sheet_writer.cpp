/*
 * Writes a one-sheet workbook through libxlsxwriter: the constructor opens the workbook in
 * constant-memory mode and adds the sheet, text and number put cells by 1-based row and column,
 * and close() writes the file. Every library result goes through check(), which keeps the first
 * failure in error_, so a caller can write all cells and test once at close().
 */
#include "report/xlsx_sheet_writer.h"

#include <xlsxwriter.h>

XlsxSheetWriter::XlsxSheetWriter(const QString& path, const QString& sheetName) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_) {
        error_ = QStringLiteral("The workbook cannot be created.");
        return;
    }
    const QByteArray name = sheetName.toUtf8();
    sheet_ = workbook_add_worksheet(book_, name.constData());
    if (!sheet_)
        error_ = QStringLiteral("The sheet cannot be created (no room for its scratch file).");
}

XlsxSheetWriter::~XlsxSheetWriter() {
    // A workbook given up half-way is still closed to free it; the caller drops the file.
    if (book_)
        workbook_close(book_);
}

void XlsxSheetWriter::check(int code) {
    // Only the first failure is kept, so error() names the earliest code that went wrong.
    if (code != LXW_NO_ERROR && error_.isEmpty())
        error_ = QString::fromUtf8(lxw_strerror(lxw_error(code)));
}

void XlsxSheetWriter::setColumnWidth(double width) {
    if (sheet_)
        check(worksheet_set_column(sheet_, 0, LXW_COL_MAX - 1, width, nullptr));
}

void XlsxSheetWriter::text(int row, int column, const QString& text) {
    if (!sheet_ || text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    // Rows and columns arrive 1-based while the library counts from 0: text(1, 1, ...) writes cell
    // A1.
    check(worksheet_write_string(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                 utf8.constData(), nullptr));
}

lxw_format* XlsxSheetWriter::numberFormat(const QString& format) {
    if (format.isEmpty() || !book_)
        return nullptr;
    const auto known = formats_.find(format);
    if (known != formats_.end())
        return known->second;
    lxw_format* f = workbook_add_format(book_);
    if (f) {
        const QByteArray code = format.toUtf8();
        format_set_num_format(f, code.constData());
    }
    // A null from workbook_add_format is cached as well, so that format is not asked for again and
    // its numbers go out without one.
    formats_[format] = f;
    return f;
}

void XlsxSheetWriter::number(int row, int column, double value, const QString& format) {
    if (sheet_)
        check(worksheet_write_number(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), value,
                                     numberFormat(format)));
}

bool XlsxSheetWriter::close() {
    if (!book_)
        return false;
    check(workbook_close(book_));
    // Cleared so the destructor does not close the workbook twice and later cell calls are
    // skipped.
    book_ = nullptr;
    sheet_ = nullptr;
    formats_.clear();
    return error_.isEmpty();
}
