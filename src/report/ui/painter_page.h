#pragma once
// The printer page drawn on a printer or a PDF file (the statement rules are PrintPage's).

#include "report/print_page.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

class QPagedPaintDevice;

namespace report {

// The face a page font is printed in, in pixels of a twip scale.
QFont pageFont(const PageFont& f);

// Draws on a printer or PDF writer with a painter whose unit is the twip.
class PainterPage : public PrintPage {
  public:
    // The device's paintable area is the page. begin() must succeed before anything is drawn.
    explicit PainterPage(QPagedPaintDevice& device);
    ~PainterPage() override;
    bool begin();
    bool endDoc() override;
    void abortDoc() override;

  protected:
    void drawText(double x, double y, const QString& s, const PageFont& font, Rgb color) override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb color, int style,
                  int width) override;
    void drawPoint(double x, double y, Rgb color, int width) override;

  private:
    void place();
    void flush();
    QPagedPaintDevice& device_;
    QPainter painter_;
    double scale_ = 1;
    QPolygonF pending_;
    QPen pendingPen_;
    double pendingLeft_ = 0;
};

} // namespace report
