#include "graph/graph_ui.h"

#include "app/app_state.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

// First cut: the controls exist and are laid out; the drawing arrives with the graph work.
GraphUi::GraphUi(AppState& state, QWidget* parent) : QObject(parent), s_(state) {
    plotArea_ = new QWidget(parent);
    auto* plotGrid = new QGridLayout(plotArea_);
    plotGrid->setContentsMargins(0, 0, 0, 0);
    plotGrid->setSpacing(0);
    picGraph = new PictureBox(plotArea_);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setMinimumSize(400, 200);
    HScroll1 = new QScrollBar(Qt::Horizontal, plotArea_);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, plotArea_);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    plotGrid->addWidget(picGraph, 0, 0);
    plotGrid->addWidget(VScroll1, 0, 1);
    plotGrid->addWidget(HScroll1, 1, 0);

    legendArea_ = new QWidget(parent);
    auto* legend = new QGridLayout(legendArea_);
    static const char* names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    for (int i = 0; i < 10; ++i) {
        picLine[i] = new PictureBox(legendArea_);
        picLine[i]->setFixedSize(40, 12);
        chkColor[i] = new QCheckBox(legendArea_);
        sscmdColor[i] = new QPushButton(QString::fromLatin1(names[i]), legendArea_);
        lblMaxTemp[i] = new QLabel(legendArea_);
        lblMaxSec[i] = new QLabel(legendArea_);
        legend->addWidget(picLine[i], i, 0);
        legend->addWidget(chkColor[i], i, 1);
        legend->addWidget(sscmdColor[i], i, 2);
        legend->addWidget(lblMaxTemp[i], i, 3);
        legend->addWidget(lblMaxSec[i], i, 4);
    }

    windowBoxArea_ = new QWidget(parent);
    auto* boxes = new QGridLayout(windowBoxArea_);
    txtSecStart = new QLineEdit(windowBoxArea_);
    txtSecEnd = new QLineEdit(windowBoxArea_);
    txtTempStart = new QLineEdit(windowBoxArea_);
    txtTempEnd = new QLineEdit(windowBoxArea_);
    sscmdReDisplay = new QPushButton(QStringLiteral("Window Disp "), windowBoxArea_);
    boxes->addWidget(txtSecStart, 0, 0);
    boxes->addWidget(txtSecEnd, 0, 1);
    boxes->addWidget(txtTempStart, 0, 2);
    boxes->addWidget(txtTempEnd, 0, 3);
    boxes->addWidget(sscmdReDisplay, 0, 4);

    timeAnalysisArea_ = new QWidget(parent);
}

GraphUi::~GraphUi() = default;

void GraphUi::ClearTimeAnalysis() {}
void GraphUi::DrawFullProfileGraph() {}
void GraphUi::DrawLiveGraphFrame() {}
void GraphUi::DrawGraphView() {}
void GraphUi::DrawProfileCurves() {}
void GraphUi::ShowLoadedProfile() {}
void GraphUi::EnableCursorLines() {}
void GraphUi::EraseZoneLimitLines() {}
void GraphUi::mnuViewZoomIn() {}
void GraphUi::mnuViewZoomOut() {}
void GraphUi::mnuViewZoom100() {}
void GraphUi::mnuViewCursorOn() {}
void GraphUi::mnuViewCursorOff() {}
void GraphUi::mnuGraphCompare() {}
