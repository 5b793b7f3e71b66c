#pragma once
// Speech transmission indices of the room-acoustic computation: STI, STIr (male and female
// speech), RASTI, %ALcons, MTI and the MTF matrices with their quality codes and warnings.
#include "rat/RacparState.h"

// Fills the speech columns 18 to 25 of s.pars (rows 2 and 4) from the modulation transfer
// values of the band loop, and appends warnings 6, 5 and 7 as they arise. Does nothing unless
// the speech group is computed.
void racparSpeech(RacparState& s);
