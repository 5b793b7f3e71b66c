#pragma once
// The speech-shaped emphasis filters of a run (emphasis types 0 "STI", 1 "STIrMale",
// 2 "STIrFemale"): the engine cannot design them itself, so the program hands it the design.
void InstallSpeechEmphasis();
