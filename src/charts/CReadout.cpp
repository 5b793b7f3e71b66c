#include "charts/CReadout.h"
