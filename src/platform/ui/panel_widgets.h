#pragma once
// Helpers of the windows' panels: text and back colours set through the palette, named labels,
// figure cells and buttons, and a label that elides a text too long for its width instead of
// cutting it off.

#include <QLabel>

class QFontMetrics;
class QLineEdit;
class QPushButton;

namespace ui {

void setTextColor(QWidget* w, const QColor& c);
QColor textColor(const QWidget* w);
// Fills the widget's background with `c`.
void setBackColor(QWidget* w, const QColor& c);

// A label with a text and, when given, an object name.
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name = QString());
// A white cell for a figure, right-aligned.
QLabel* makeCell(QWidget* parent, const QString& name);
// A box that shows a figure the user does not type: it takes no typing nor the focus, and its
// grey face tells it from the boxes that do.
void makeShowOnly(QLineEdit* box);
// The width `box` needs to show `widest` whole, as it lays out its text: the text, the pixel and
// the cursor it keeps beside it, its margins and its frame.
int BoxWidthShowingWhole(const QLineEdit& box, const QString& widest);
// A box that proposes a text standing for no name ("*.prj", "*.qpx") gives it up to the first
// typing: taking the focus while it holds such a text, it selects the whole text.
void giveUpProposalToTyping(QLineEdit* box);
// A named button at a place of its parent.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& at);

// A text `room` pixels wide at most, shortened by an ellipsis where it is too long. A path gives
// up its folder first, in the folder's middle ("/home/…/runs/EF3_K42HXZ_PCB_240502_1122.qpx"),
// and keeps the name after its last separator whole while the name fits; a name that does not
// fit, like a text without a separator, is shortened in its middle.
QString ElidePath(const QString& text, const QFontMetrics& fm, int room);

} // namespace ui

// A label whose text, when wider than the label, is drawn with an ellipsis ("AB12_K4…0.qpx")
// rather than cut at the edge; text() keeps the whole text and its tool tip shows it. It can
// shrink to a few characters, so a long file name never widens or crowds its row. Shortened in
// its middle (the default), a path loses its folder before its file name (ui::ElidePath).
class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideMiddle);

    // The text as drawn at the label's present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

  private:
    Qt::TextElideMode mode_;
};
