#pragma once
// State of the profile analyses shared with the graph window.

struct AnalysisState {
    // Set while code selects a PWI reference option, so that the option's click shows nothing.
    bool SuppressPwiRefClick = false;
};
