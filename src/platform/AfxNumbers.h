#pragma once
// Numbers typed by the user, read the same whatever the process locale (Qt switches the C
// library to the user's locale, where "0.5" might not parse): always a decimal point.

// Like atof: the number at the start of the text (blanks skipped, the rest ignored), 0 when
// there is none.
double AfxAtof(const char* text);
// The whole text (blanks around it allowed) as a finite number; false otherwise.
bool AfxParseDouble(const char* text, double& value);
// The number at the start of text[pos...]: blanks skipped, an optional sign. Advances pos past
// it; false (pos unchanged) when there is none.
bool AfxScanDouble(const char* text, int& pos, double& value);
