#pragma once
// The printer page the report is written on: a twip scale with a left offset, a current
// position, print statements whose items continue a line and stop at tab columns, fonts, pens,
// lines and points. The statement rules live here once; a back end only draws what they place.
// RecordingPage keeps every item for inspection; PainterPage (painter_page.h) draws on a printer
// or a PDF file.

#include "platform/palette.h"

#include <QRectF>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace report {

// The one face the page is printed in. Its pitch is fixed, so every character of a value takes
// exactly one column of the tab grid and a value never runs wider than the columns counted for it.
inline constexpr const char* PageFontFamily = "DejaVu Sans Mono";

// The tab grid reaches column 109 (the page frame's right edge). A fixed-pitch face at the page's
// nominal sizes is too wide for that on paper, so every size is printed smaller by one factor:
// at most this one, less on a page too narrow for the grid's columns.
inline constexpr double PageTypeScale = 0.8;
inline constexpr int PageGridColumns = 110;
// The left offset of the page's scale: the grid's x = 0 lies this far inside the printable area.
inline constexpr double PageLeftOffset = 300;

// A pen width of 1 is one dot of a 300-dpi printer.
inline constexpr double TwipsPerDrawWidth = 1440.0 / 300.0;

// Printable A4 with 5 mm margins, in twips: the size a PDF page is laid out on.
inline constexpr double A4PrintableWidth = 11906.0 - 2 * 283.0;
inline constexpr double A4PrintableHeight = 16838.0 - 2 * 283.0;

enum DrawStyleKind { DrawSolid = 0, DrawDotted = 2 };

// A font of the page: a nominal size in points, printed at typeScale of it.
struct PageFont {
    int pointSize = 10;
    bool bold = false;
    bool underline = false;
    double typeScale = 1.0;
    // The size in pixels of the twip scale: one point is 20 twips.
    int pixelSize() const;
};

// The face's figures at a pixel size, as the font engine works them out from the face's design
// units in 1/64 pixel: a character's advance cut to it, the average character width, the ascent
// and the descent rounded to it. The face is fixed-pitch, so a text is as wide as its characters
// times the advance, and nothing has to ask the window system to measure it.
struct PageFaceMetrics {
    double advance = 0; // of every character
    double pitch = 0;   // the average character width: the pitch of the tab grid
    double ascent = 0;
    double height = 0; // ascent and descent: one line
    double width(const QString& s) const { return s.size() * advance; }
};
PageFaceMetrics pageFaceMetrics(int pixelSize);

// Print-statement form of a number without a pattern: a blank for the sign of a value that is
// not negative, the shortest decimal form without a zero before the point, one trailing blank.
QString PlainNumber(double value);

class PrintPage {
  public:
    PrintPage(double scaleWidth, double scaleHeight);
    virtual ~PrintPage() = default;

    // Scale: x = ScaleLeft is the printable area's left edge; widths and heights stay twips.
    double ScaleLeft = 0;
    double ScaleWidth() const { return width_; }
    double ScaleHeight() const { return height_; }

    double CurrentX = 0;
    double CurrentY = 0;
    Rgb ForeColor;
    int DrawStyle = DrawSolid;
    int DrawWidth = 1;
    int DrawMode = 13;
    int ColorMode = 2;

    void setFontSize(int points);
    void setFontBold(bool on);
    void setFontUnderline(bool on);
    int FontSize() const { return fontSize_; }
    bool FontBold() const { return bold_; }
    bool FontUnderline() const { return underline_; }

    // Statement items. tab moves to column n (column 1 at x = 0, pitch the font's average
    // character width); a column at or left of the line's previous tab stop that the position
    // has passed is reached on the next line. When the text after the previous tab stop ran into
    // or past a later column, the next item keeps the line and stands one blank behind it, so
    // two values never touch.
    PrintPage& tab(int column);
    PrintPage& text(const QString& item);
    // Ends the statement's line: one line height lower, at the left.
    PrintPage& endLine();
    // A statement of items that ends its line.
    PrintPage& println(const QString& item) { return text(item).endLine(); }

    double columnX(int column) const { return (column - 1) * columnPitch(); }
    double columnPitch() const;
    double lineHeight() const;
    double textWidth(const QString& s) const;
    // How much smaller than their nominal sizes the page's fonts are printed.
    double typeScale() const { return typeScale_; }

    // The box a text printed at (x, y) takes in the font in force: its width by one line height.
    QRectF textBox(double x, double y, const QString& s) const;
    // Whether a box overlaps a text printed on the page so far.
    bool overlapsText(const QRectF& box) const;
    // A horizontal or vertical line that leaves a gap wherever it would cross a printed text, so
    // marks drawn over the graph never strike through its labels: it stops markGap() before the
    // text and starts again as far behind it. Any other line is drawn whole. The position moves
    // to the end point.
    void lineClearOfText(double x1, double y1, double x2, double y2, std::optional<Rgb> color = {});
    // The boxes of the texts printed so far within an area, widened by the clearance of the pen
    // in force: what a curve drawn there keeps off.
    std::vector<QRectF> textsWithin(const QRectF& area) const;
    // A step of a curve from the position to (x2, y2), left out where it runs through one of
    // `texts` (textsWithin the plot), so a curve leaves a gap round a label on the plot (the g
    // scale, a zone's name) instead of striking through it, whether or not an end of the step
    // falls in the label. The position moves to the end point either way.
    void curveToClearOf(const std::vector<QRectF>& texts, double x2, double y2,
                        std::optional<Rgb> color = {});
    // A point that is left out where it would fall on a printed text.
    void pointClearOfText(double x, double y, std::optional<Rgb> color = {});
    // How far a mark drawn with the pen in force keeps off a text: half its width and a hair.
    double clearance() const;
    // How far a line that runs into a text stops before it, and starts again behind it: half a
    // blank of the body face, so the gap shows on paper (never less than the clearance).
    double markGap() const;

    // Lines from a start point to an end point; the position moves to the end point. Without a
    // colour the line takes ForeColor.
    void line(double x1, double y1, double x2, double y2, std::optional<Rgb> color = {});
    void lineStep(double x1, double y1, double dx, double dy, std::optional<Rgb> color = {}) {
        line(x1, y1, x1 + dx, y1 + dy, color);
    }
    // A line from the current position.
    void lineTo(double x2, double y2, std::optional<Rgb> color = {}) {
        line(CurrentX, CurrentY, x2, y2, color);
    }
    void point(double x, double y, std::optional<Rgb> color = {});

    // Ends the document: the page goes to the printer. False when the device failed.
    virtual bool endDoc() = 0;
    // Abandons the document after a failure.
    virtual void abortDoc() = 0;

  protected:
    virtual void drawText(double x, double y, const QString& s, const PageFont& font,
                          Rgb color) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, Rgb color, int style,
                          int width) = 0;
    virtual void drawPoint(double x, double y, Rgb color, int width) = 0;
    PageFont font() const { return {fontSize_, bold_, underline_, typeScale_}; }

  private:
    void metricsChanged();
    void movedTo(double x, double y);
    double width_;
    double height_;
    double typeScale_ = PageTypeScale;
    int fontSize_ = 10;
    bool bold_ = false;
    bool underline_ = false;
    // Metrics of the font in force.
    PageFaceMetrics metrics_;
    // Where the last tab stop of the current line went, and whether text followed it: a tab stop
    // further right keeps the line even when that text ran into its column.
    double lastTabX_ = 0;
    bool textSinceTab_ = false;
    // Boxes of the texts printed so far, in page coordinates.
    std::vector<QRectF> texts_;
};

// What a page was given, item by item, in page coordinates.
struct PageItem {
    enum Kind { Text, Line, Point, EndDoc } kind = Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    int fontSize = 0;
    bool bold = false;
    bool underline = false;
    Rgb color;
    int style = 0;
    int width = 0;
};

class RecordingPage : public PrintPage {
  public:
    explicit RecordingPage(double scaleWidth = A4PrintableWidth,
                           double scaleHeight = A4PrintableHeight)
        : PrintPage(scaleWidth, scaleHeight) {}
    bool endDoc() override;
    void abortDoc() override { aborted = true; }

    // A deque: a page of long curves grows without moving what it holds.
    std::deque<PageItem> items;
    bool aborted = false;

    std::vector<PageItem> texts() const;
    std::vector<PageItem> lines() const;
    std::vector<PageItem> points() const;
    // Column (1-based) that an x was reached by with a tab in a font; 0 when x is not on a
    // column.
    int columnOf(double x, int fontSize = 10, bool bold = false) const;
    // The box a recorded text item takes.
    QRectF boxOf(const PageItem& text) const;

  protected:
    void drawText(double x, double y, const QString& s, const PageFont& font, Rgb color) override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb color, int style,
                  int width) override;
    void drawPoint(double x, double y, Rgb color, int width) override;
};

} // namespace report
