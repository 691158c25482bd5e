// A file of platform/ that includes from results/: the lowest layer includes only itself.
#pragma once

#include "results/result_line.h"
