#pragma once
// The hint object of update hint 11: the measurement that was just saved through the dialog.
#include "platform/CObject.h"

class CMeasurement;

class CMeasurementHint : public CObject {
    DECLARE_DYNAMIC(CMeasurementHint)

public:
    explicit CMeasurementHint(CMeasurement* measurement) : measurement(measurement) {}
    CMeasurement* measurement;
};
