#include "graph/ui/graph_ui.h"
#include "graph/plain.h"
