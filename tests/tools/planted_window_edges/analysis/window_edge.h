// analysis/ including from the window above it: the layer check must refuse it.
#pragma once

#include "analysis_window/setting_texts.h"
