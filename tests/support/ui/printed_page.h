#pragma once
// The page the graph window prints now, as the Print command writes it: the report and the
// profile's curves, recorded instead of drawn.

#include "report/print_page.h"

#include <memory>

class frmGraph;
struct AppState;

std::unique_ptr<report::RecordingPage> PrintedPage(frmGraph& g, AppState& s);
