#include "analysis/analysis_ui.h"

#include "app/app_state.h"
#include "graph/graph_ui.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

// First cut: the controls exist; the figures arrive with the analysis work.
AnalysisUi::AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent)
    : QObject(parent), s_(state), graph_(graph) {
    pwiArea_ = new QWidget(parent);
    auto* pwi = new QGridLayout(pwiArea_);
    static const char* refNames[] = {"Ref PCB", "Cur PCB", "", "OrigPCB", "SimPCB"};
    for (int i = 0; i < 5; ++i) {
        OptPWIRef[i] = new QRadioButton(QString::fromLatin1(refNames[i]), pwiArea_);
        pwi->addWidget(OptPWIRef[i], 0, i);
    }
    OptPWIRef[2]->hide();
    tempZoneArea_ = new QWidget(parent);
    auto* tz = new QGridLayout(tempZoneArea_);
    for (int i = 0; i < 6; ++i) {
        txtTempA[i] = new QLineEdit(tempZoneArea_);
        txtTempB[i] = new QLineEdit(tempZoneArea_);
        tz->addWidget(txtTempA[i], i, 0);
        tz->addWidget(txtTempB[i], i, 1);
    }
}

AnalysisUi::~AnalysisUi() = default;

void AnalysisUi::RefreshPwiSpecTable() {}
void AnalysisUi::FillPwiSpecTable() {}
void AnalysisUi::FillTempZoneRangeBoxes() {}
void AnalysisUi::ShowPwiResults(int) {}
void AnalysisUi::ClearPwiRecords() {}
void AnalysisUi::ClearPwiTable() {}
void AnalysisUi::RunTempZoneView() {}
void AnalysisUi::ShowSpecEditor() {}
