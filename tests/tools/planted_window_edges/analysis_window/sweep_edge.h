// The analysis window including from the model of the main window: the layer check must refuse it.
#pragma once

#include "analysis/analysis.h"
#include "junction/sweeps.h"
#include "platform/application.h"
#include "results/chart_menu.h"
