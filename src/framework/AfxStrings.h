#pragma once
// The string table: texts by id (res/strings/StringTable.cpp), and the framework's calls that
// take a string id.
#include "platform/CString.h"
#include "platform/PromptService.h"

// The framework's own texts (data exchange and validation).
enum : unsigned {
    AFX_IDP_PARSE_INT = 61712,
    AFX_IDP_PARSE_REAL = 61713,
    AFX_IDP_PARSE_INT_RANGE = 61714,
    AFX_IDP_PARSE_REAL_RANGE = 61715,
    AFX_IDP_PARSE_STRING_SIZE = 61716,
};

// One entry of the table.
struct StringTableEntry {
    unsigned id;
    const char* text;
};

// The text of a string id; empty when the table has none.
CString AfxLoadString(unsigned id);
bool AfxHasString(unsigned id);
// The text of `id` with "%1" (and "%2") replaced by the arguments.
void AfxFormatString1(CString& result, unsigned id, const char* arg1);
void AfxFormatString2(CString& result, unsigned id, const char* arg1, const char* arg2);
// A message box showing the text of a string id.
int AfxMessageBox(unsigned idPrompt, unsigned type = MB_OK, unsigned helpId = 0);
