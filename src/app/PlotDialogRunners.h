#pragma once
// The program's plot-window dialogs: each dialog library's runner is registered with the view
// once, before the first window opens. The view cannot link those libraries; the program links
// both, so it adapts the view's records to each dialog here.
void RegisterPlotDialogRunners();
