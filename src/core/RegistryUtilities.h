#pragma once
// Registry helpers over RegistryKey (the profile stores).
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/RegistryKey.h"

// Creates or opens root\subkey and stores the text as a string value; true when stored.
bool WriteRegistryString(const RegistryKey& root, const CString& subkey, const CString& valueName, const CString& text);
// The string value, or the default when the key or the value is missing.
CString ReadRegistryString(const RegistryKey& root, const CString& subkey, const CString& valueName,
                           const CString& defaultValue);
// Names of the key's direct subkeys, in name order.
std::vector<CString> EnumRegistrySubkeys(const RegistryKey& key);
// The key's 32-bit values (values whose text is one decimal integer in the 32-bit range; a
// negative one is kept as its two's complement), in name order; other values are skipped.
std::vector<std::pair<CString, uint32_t>> EnumRegistryDwordValues(const RegistryKey& key);
