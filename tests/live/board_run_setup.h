#pragma once
// The board the poll-step tests record from: six temperature channels, X-v and Z-v, sampled
// every 0.5 s, with a run of 500 samples and every channel of the main slot still empty.

#include "model/app_state.h"

#include <QByteArray>

inline void SetUpBoardRun(AppState& st) {
    st.Options.PcbModel = 0; // six temperatures, X-v and Z-v
    st.PcbChannelCount = 8;
    st.PcbTempChannelCount = 6;
    st.TavoChannelCount = 8;
    st.Options.ChannelMask = QStringLiteral("11111111");
    st.Options.SampleTimeIdx = 2; // 0.5 s
    st.Options.StartMeasAirTempX10 = 700;
    st.Options.StartMeasIntTempX10 = 600;
    st.ProfileSampleCount = 500;
    for (int c = 1; c <= 8; ++c)
        st.Store.at(SlotMain, c).fillSamples(SampleNone);
}

// A "Q" reply: internal temperature `intTemp` (tenths of 'C), reference 143.0 'C, the six
// temperature channels at `raw`, both acceleration channels at 100.
inline QByteArray BoardSampleReply(int raw, int intTemp = 250) {
    const QByteArray t = QByteArray::number(raw).rightJustified(4, '0');
    return "Q" + QByteArray::number(intTemp).rightJustified(4, '0') + "1430" + t.repeated(6) +
           "01000100";
}
