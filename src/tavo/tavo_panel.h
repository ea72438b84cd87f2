#pragma once
// The Tavo panel's labels on the graph window, as the comparison's texts (TavoLabels) are shown
// there: the graph window lists its labels once and shows the texts after every step. A label
// the window does not have stays null and is skipped.

#include "model/tavo_state.h"

#include <array>

class QLabel;

namespace tavo {

struct TavoPanelLabels {
    QLabel* lblTimeBeforePT = nullptr;
    QLabel* lblTimeAfterPT = nullptr;
    QLabel* lblTolBeforePT = nullptr;
    QLabel* lblTolPT = nullptr;
    QLabel* lblTolAfterPT = nullptr;
    QLabel* lblXvLimit = nullptr;
    QLabel* lblZvLimit = nullptr;
    QLabel* lblPCBAvePTTime = nullptr;
    QLabel* lblAvePTTime = nullptr;
    QLabel* lblTargAvePTTime = nullptr;
    std::array<QLabel*, 8> lblMaxTempT{};
    std::array<QLabel*, 8> lblMaxSecT{};
    std::array<QLabel*, 10> lblMaxTempTarg{};
    std::array<QLabel*, 10> lblMaxSecTarg{};
    std::array<QLabel*, 10> lblTavoOKNG{};
    QLabel* lblTavoTotalOKNG = nullptr;
    QLabel* lblTavoVibOKNG = nullptr;
    QLabel* lblGraphOKNG = nullptr;
    QLabel* lblVibGraphOKNG = nullptr;
    std::array<QLabel*, 6> lblTavoFileName{};
};

// Puts every text on its label; verdicts "OK" in light blue and "NG" in light red.
void ShowTavoLabels(const TavoLabels& texts, const TavoPanelLabels& labels);

} // namespace tavo
