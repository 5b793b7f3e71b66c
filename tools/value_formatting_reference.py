#!/usr/bin/env python3
"""Reference table for the display formatting of values (tests/setups/ValueFormattingTest.cpp).

Python's %-formatting follows C's printf for %f and %g, so these strings are what the formats
chosen by magnitude must give. RoundForDisplay cuts towards zero at 3, 4 or 6 decimals.
Run: python3 tools/value_formatting_reference.py
"""
import math

def fmt_auto(x):
    a = abs(x)
    if math.isnan(x):
        f = "%4.4g"
    elif a < 0.01:
        f = "%4.4g"
    elif a < 1:
        f = "%4.4f"
    elif a < 100:
        f = "%4.3f"
    elif a < 1000:
        f = "%4.2f"
    elif a < 10000:
        f = "%4.1f"
    elif a < 100000:
        f = "%5.0f"
    else:
        f = "%4.4g"
    return f % x

def round_for_display(x):
    a = abs(x)
    if a > 1:
        return math.trunc(x * 1000) * 0.001
    if a > 0.001:
        return math.trunc(x * 10000) * 0.0001
    return math.trunc(x * 1000000) * 0.000001

values = [0.005, 0.00999, 0.01, 0.5, 0.999, 1.0, 12.3456, 99.99, 100.0, 250.0, 999.9, 1000.0,
          9999.9, 10000.0, 99999.0, 100000.0, 123456.0]
print("// FormatValueAuto")
for v in values:
    for x in (v, -v):
        print('        {%r, "%s"},' % (x, fmt_auto(x)))
print('        {0.0, "%s"},' % fmt_auto(0.0))
print("// FormatValueDecimals(3.14159, d)")
for d in range(-1, 8):
    f = {0: "%4.0f", 2: "%4.2f", 3: "%4.3f", 4: "%4.4f"}.get(d, "%4.1f")
    print('        {%d, "%s"},' % (d, f % 3.14159))
print("// RoundForDisplay")
for x in [2.71828, -2.71828, 1.0, 1.0005, 0.0123456, -0.0123456, 0.001, 0.00012345, -0.00012345, 1e-7, 123456.7891]:
    print("        {%r, %r}," % (x, round_for_display(x)))
