#include "chart/ui/LinearAxisTicker.h"
