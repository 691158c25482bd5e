// A file of results/ that includes from junction/: the layer check must refuse it.
#pragma once

#include "junction/sweeps.h"
#include "platform/numbers/number_text.h"
