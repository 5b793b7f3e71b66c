#pragma once
// The main document registered for the binary measurement file type (".tvx").
#include "core/ui/CTaveloDoc.h"

class CTaveloDoc_TVX : public CTaveloDoc {
    DECLARE_DYNAMIC(CTaveloDoc_TVX)

public:
    bool OnNewDocument() override;
    bool OnSaveDocument(const CString& path) override;
};
