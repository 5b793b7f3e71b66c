#pragma once
// The matrix runtime: M<double>, its operators and functions, and the error stack.
#include "mlib/M.h"
#include "mlib/MatrixError.h"
#include "mlib/Ops.h"
#include "mlib/LinAlg.h"
