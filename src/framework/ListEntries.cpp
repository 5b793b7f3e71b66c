/*
 * Case-insensitive helpers that reach entries through a textAt callback, so combo boxes and list
 * boxes share one implementation.
 */
#include "framework/ListEntries.h"

#include "framework/AfxText.h"

namespace list_entries {

int SortedInsertIndex(int count, const TextAt& textAt, const char* text)
{
    const QString t = AfxTextToQt(text);
    int index = 0;
    // A linear scan: for entries a, b, b, c and the text B, the result is 3, after both b entries.
    while (index < count && QString::compare(textAt(index), t, Qt::CaseInsensitive) <= 0)
        ++index;
    return index;
}

int Find(int count, const TextAt& textAt, int startAfter, const char* text, bool exact)
{
    if (count <= 0)
        return -1;
    const QString t = AfxTextToQt(text);
    // The search starts just after startAfter and wraps. For example, with count 4 and startAfter
    // 2, entries 3, 0, 1 and 2 are checked in that order.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        const QString entry = textAt(i);
        if (exact ? QString::compare(entry, t, Qt::CaseInsensitive) == 0 : entry.startsWith(t, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

}  // namespace list_entries
