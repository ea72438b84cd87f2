#pragma once
#include "model/app_state.h"
#include "app/frmGraph.h"
