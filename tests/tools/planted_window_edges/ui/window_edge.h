// ui/ reaching the analysis window past its entry header: the layer check must refuse it.
#pragma once

#include "analysis_window/analysis_window.h"
#include "analysis_window/open_analysis_window.h"
