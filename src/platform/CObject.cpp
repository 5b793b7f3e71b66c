/*
 * CObject's run-time class record: its null base ends every IsDerivedFrom chain.
 */
#include "platform/CObject.h"

const CRuntimeClass CObject::classInfo = {"CObject", nullptr};
