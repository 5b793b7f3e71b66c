/*
 * New documents get the binary flag before the base setup runs, and lose it if that setup fails;
 * saving through this class always returns false.
 */
#include "core/ui/CTaveloDoc_TVX.h"

IMPLEMENT_DYNAMIC(CTaveloDoc_TVX, CTaveloDoc)

bool CTaveloDoc_TVX::OnNewDocument()
{
    newBinaryDocument_ = true;
    if (!CTaveloDoc::OnNewDocument()) {
        newBinaryDocument_ = false;
        return false;
    }
    return true;
}

bool CTaveloDoc_TVX::OnSaveDocument(const CString&)
{
    return false;
}
