/*
 * Converts the 28 third-octave levels of a loudness response type into the DIN 45631 specific
 * loudness, replacing `L` in place and building a matching critical-band axis in `z`.
 */
#include "plot/SpecificLoudness.h"

#include "building/DIN45631.h"
#include "mlib/mlib.h"
#include "platform/PromptService.h"
#include "plot/PlotViewServices.h"

using namespace mlib;

bool SpecificLoudnessCurve(M<double>& L, M<double>& z, PlotViewServices& view)
{
    const int type = view.Settings().freqResponse.type;
    if (type != 5 && type != 6)
        return false;
    // Any band count other than 28 stops here with a message, before DIN45631 sees the levels.
    if (L.numel() != 28) {
        AfxMessageBox("Could not plot Specific Loudness because all octave bands were not available.\n\nCheck that "
                      "the sampling frequency is at least 32 kHz.\n\n(if the signal is transient, the reason may be "
                      "that the detection of background noise failed for a certain octave band. This can be fixed by "
                      "turning off the background noise detection from Room Acoustics->Calculation Options. Click on "
                      "Advanced Calculation Options.)");
        return false;
    }
    M<double> NS;
    // Type 5 passes "d" and type 6 passes "f"; the levels go in as a row.
    DIN45631(transpose(L), TM(type == 5 ? "d" : "f"), NS);
    L = NS;
    // The axis has 240 steps of 0.1 Bark: k = 1 gives 0.1 and k = 240 gives 24.0.
    z = M<double>(1, 240);
    for (int k = 1; k <= 240; ++k)
        z(k) = k / 10.0;
    return true;
}
