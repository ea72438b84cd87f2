#include "graph/ok.h"
