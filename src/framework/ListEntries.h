#pragma once
// What combo boxes and list boxes share about their entries: where a sorted list puts a new
// one, and how a search by text runs (letter case ignored, as the system's did).
#include <QString>
#include <functional>

namespace list_entries {

using TextAt = std::function<QString(int)>;

// The index before the first entry that sorts after the text (equal ones stay in front).
int SortedInsertIndex(int count, const TextAt& textAt, const char* text);

// The first entry after `startAfter` (wrapping round; -1 or an index out of range searches all)
// that begins with the text, or equals it when `exact`; -1 when none.
int Find(int count, const TextAt& textAt, int startAfter, const char* text, bool exact);

}  // namespace list_entries
