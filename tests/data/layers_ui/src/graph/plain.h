#pragma once
#include "graph/ui/graph_ui.h"
#include "platform/numeric.h"
