#include "charts/CFrequencyReadout.h"
