#include "app/SpeechEmphasis.h"

#include <cmath>

#include "engine/CMeasurementSettings.h"
#include "rat/ComputeSpeechFilt.h"

void InstallSpeechEmphasis()
{
    CMeasurementSettings::Current().speechFilter = [](int type, double fs, mlib::M<double>& A, mlib::M<double>& B) {
        if (type < 0 || type > 2)
            return false;
        B = ComputeSpeechFilt(mlib::M<double>(fs), mlib::M<double>(static_cast<double>(type)), A);
        // An unstable design comes back as NaN: no emphasis rather than a run of noise.
        for (int k = 1; k <= A.numel(); ++k)
            if (std::isnan(A(k)))
                return false;
        return true;
    };
}
