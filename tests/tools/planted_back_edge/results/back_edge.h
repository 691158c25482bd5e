#include "results/number_text.h"
#include "junction/sweeps.h"
