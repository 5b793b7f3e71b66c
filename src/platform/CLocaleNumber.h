#pragma once
// Numbers read from text in the C locale, whatever the process locale is (Qt switches it at
// start-up, and a decimal comma would otherwise cut "999.02" to 999).
#include <locale.h>

// The C locale, made once; for the *_l functions and uselocale.
locale_t CNumericLocale();

// strtod in the C locale: the same leading white space, forms and end pointer.
double StrtodC(const char* text, char** end);
