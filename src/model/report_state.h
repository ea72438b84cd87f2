#pragma once
// State of the printed report and exports.

#include <QString>
#include <cstdint>

// The graph window's view options.
enum class GraphView { TimeAnalysis, TempZone, TavoPwi, FullTavo, Simulation };

// What the printed page copies of the graph window's own controls, as shown.
struct GraphWindowTexts {
    QString FileName;    // lblFileName: full path of the file in slot 1
    QString FileTime;    // lblFileTime
    QString StartTemp;   // txtStartTemp, as typed
    QString SolderPaste; // cboSolderPaste
    GraphView View = GraphView::TimeAnalysis;
};

struct ReportState {
    GraphWindowTexts Window;
    // Graph box of the last printed page, twips: top, height and width.
    float PrintGraphTop = 0;
    float PrintGraphHeight = 0;
    float PrintGraphWidth = 0;
};
