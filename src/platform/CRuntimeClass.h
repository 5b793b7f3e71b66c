#pragma once
// The run-time class of a CObject: its name and its base's, so code holding a CObject* (an update
// hint, a dialog's owner) can ask what it is without RTTI spread through the system's code.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;   // null for CObject itself

    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(name) (&name::classInfo)

// In the class: DECLARE_DYNAMIC(CMine)  — in one source file: IMPLEMENT_DYNAMIC(CMine, CBase)
#define DECLARE_DYNAMIC(name)                                                                  \
public:                                                                                        \
    static const CRuntimeClass classInfo;                                                      \
    const CRuntimeClass* GetRuntimeClass() const override { return &name::classInfo; }

#define IMPLEMENT_DYNAMIC(name, base) const CRuntimeClass name::classInfo = {#name, RUNTIME_CLASS(base)};
