#pragma once
// The root of the system's framework objects. Qt-free, so data classes below the GUI (a channel
// reference passed as an update hint) can be CObjects too.
#include "platform/CRuntimeClass.h"

class CObject {
public:
    static const CRuntimeClass classInfo;

    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const { return &classInfo; }
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
};
