#include "charts/CGeneralReadout.h"
