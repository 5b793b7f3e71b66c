#pragma once
// Diagnosis of a run (advanced option "Write signal data files to disk"): text files with one
// value per line in the folder "Debug" under the program's writable data folder.

// The folder the files go to (created when missing), with its trailing separator.
const char* DiagnosticFolder();
// For every recorder state and recording channel, "<state name><channel>.txt" with the kept
// blocks of that state.
void DumpStateBlocks();
// y1.txt (and y2..y4 with two-channel devices) with the first averaging buffers, PreAvgCh1.txt
// (and PreAvgCh2.txt for stereo) with the last kept block, mlssync.txt with the sync capture.
void DumpSignalFiles();
