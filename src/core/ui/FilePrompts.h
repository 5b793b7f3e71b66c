#pragma once
// File choosers over the framework's file dialog (and so over the prompt service).
#include "platform/CString.h"

class CFilePath;
class CWnd;

// Open or save dialog starting at the (expanded) initial path, with the filter's first entry
// shown; extraFlags are added to "hide read-only" and "overwrite prompt". In open mode a chosen
// file that cannot be read is refused with "The selected file does not exist", unless the flags
// hold OFN_CREATEPROMPT. True (and chosenPath set) on OK.
bool BrowseForFile(bool open, const char* filter, const CString& initialPath, CString& chosenPath, const CString& title,
                   unsigned extraFlags = 0);
// The save or open dialog with the name field preset from the path, the filter's first entry
// shown and no initial folder; on OK the chosen name goes into the path.
bool PromptFileName(bool save, CFilePath& path, CWnd* owner, const CString& title, const char* defaultExt,
                    const char* filter);
