#pragma once
// Runs the smoothing settings over one plot type's smoothing record: the dialog edits a copy,
// so Cancel leaves the record as it was.
#include "plot/SmoothingSettings.h"

class CWnd;

// IDOK or IDCANCEL. `fromFreqResponse` shows the options only the frequency response has.
int EditSmoothing(SmoothingSettings& record, bool fromFreqResponse, CWnd* parent);
