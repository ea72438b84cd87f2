#pragma once
// A picture box: a drawing surface with a scale in twips over a QImage, the pen settings of the
// original controls (colour, width, solid or dotted, copy or exclusive-or) and mouse events
// reported in twips. What is drawn stays until Cls.
//
// The drawing surface keeps the size it had at its last Cls: a resize of the widget only takes
// effect when the picture is cleared for its next redraw. So the scale that turns positions into
// twips (ScaleWidth, ScaleHeight, the mouse positions) always belongs to the picture on screen,
// never to a size nothing has been drawn at yet. Whoever draws listens to Resized and redraws.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <vector>

class QPainter;

// One pixel column of a joined line: it enters at row `first`, reaches rows `low` to `high` and
// leaves at row `last`.
struct PixelColumn {
    int x = 0;
    int first = 0;
    int low = 0;
    int high = 0;
    int last = 0;
};
// The same columns as the points of a polyline: per column its entry, the extreme first met on
// the way to the exit, the other extreme and the exit, each point that equals the one before it
// left out. Appended to `out`.
void PixelColumnPoints(const PixelColumn* columns, int count, std::vector<QPoint>& out);

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    enum DrawModeKind { CopyPen = 13, XorPen = 7 };
    enum DrawStyleKind { Solid = 0, Dash = 1, Dot = 2 };

    explicit PictureBox(QWidget* parent = nullptr);

    // Inner size in twips (15 per pixel) of the picture as drawn.
    double ScaleWidth() const { return image().width() * 15.0; }
    double ScaleHeight() const { return image().height() * 15.0; }
    // The picture was drawn at a size the widget no longer has.
    bool sizeOutdated() const { return image().size() != imageSize(); }

    QColor BackColor = QColor(255, 255, 255);
    QColor ForeColor = QColor(0, 0, 0);
    int DrawWidth = 1;
    int DrawStyle = Solid;
    int DrawMode = CopyPen;
    double CurrentX = 0;
    double CurrentY = 0;

    // Clears to the back colour at the widget's current size and homes the current position.
    void Cls();
    // Line from (x1, y1) to (x2, y2) in twips with the pen (colour defaults to ForeColor); the
    // current position moves to the end point.
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor& color);
    // Box outline or filled box.
    void Box(double x1, double y1, double x2, double y2, const QColor& color, bool filled);
    // One point.
    void PSet(double x, double y, const QColor& color);
    // Text with its top-left corner at the current position, in ForeColor; the current position
    // moves to the start of the next line.
    void Print(const QString& text);
    // The same in exclusive-or with ForeColor: printing it twice restores the picture.
    void PrintXor(const QString& text);
    double TextWidth(const QString& text) const;  // twips
    double TextHeight(const QString& text) const; // twips

    // Pixel of a twip position: nearest, halves to even.
    static int toPixel(double twips);

    // A redraw of many small pieces keeps one painter open on the image between beginBatch and
    // endBatch (calls nest); the widget is repainted once at the end.
    void beginBatch();
    void endBatch();
    // Joined line segments through pixel positions, with the pen as set (colour given).
    void PolylinePixels(const QPoint* points, int count, const QColor& color);
    // The joined line through pixel columns (each column joined to the next), with the pen as
    // set: the same pixels as PolylinePixels through the columns' points.
    void ColumnsPixels(const PixelColumn* columns, int count, const QColor& color);
    // Points at pixel positions with the given width, in the drawing mode as set.
    void PointsPixels(const QPoint* points, int count, const QColor& color, int width);

    const QImage& image() const;
    QImage& image();
    // The colour of the pixel under a twip position (for tests and the readouts).
    QColor pixelAt(double xTwips, double yTwips) const;

  signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    // The widget's size changed; the picture keeps its old size until the next Cls.
    void Resized();
    // The mouse left the picture.
    void MouseLeave();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

  private:
    QSize imageSize() const;
    void ensureImage() const;
    // The batch painter, or `tmp` begun on the image.
    QPainter* painter(QPainter& tmp);
    void changed();
    void printText(const QString& text, bool exclusiveOr);
    mutable QImage image_;
    mutable QHash<QString, double> textWidths_; // twips, for the current font
    mutable double textHeight_ = -1;
    QPainter* batch_ = nullptr;
    int batchDepth_ = 0;
};
