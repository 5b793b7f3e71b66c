/*
 * Makes the C locale once, in a function-local static, and parses doubles with strtod_l under it.
 */
#include "platform/CLocaleNumber.h"

#include <stdlib.h>

locale_t CNumericLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

double StrtodC(const char* text, char** end) { return strtod_l(text, end, CNumericLocale()); }
