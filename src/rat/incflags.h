#pragma once
// Which parameter groups a selection asks for.
#include "mlib/M.h"
#include "rat/mainjit_type.h"

// sflags = incflags(settings, sgrps): a record named "sflags" whose flags decays, energies,
// strength, lateral, laterale, iacc, stage, sti and rasti are 1 when any element of `settings`
// (the 25-element selection; non-zero selects) numbered in the matching group of `sgrps`
// (settingsgrps) is selected, else 0.
mainjit_type incflags(const mlib::M<double>& settings, const mainjit_type& sgrps);
