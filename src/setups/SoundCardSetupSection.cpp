/*
 * Hands both directions to the sound-card setup instance; Write also fails when the stream is no
 * longer good.
 */
#include "setups/SoundCardSetupSection.h"

#include <ostream>

#include "engine/CSoundCardSetup.h"

bool SoundCardSetupSection::Write(std::ostream& os) const
{
    return CSoundCardSetup::Instance().WriteToSetup(os) && os.good();
}

bool SoundCardSetupSection::Read(std::istream& is) { return CSoundCardSetup::Instance().ReadFromSetup(is, true); }
