#pragma once
// The parameter groups of the room-acoustic computation.
#include "rat/mainjit_type.h"

// sgrps = settingsgrps(): a record named "sgrps" whose group fields hold the element numbers
// (rows) of the 25-element parameter selection that belong to each group: decaysettings 1:5,
// energysettings 6:9, strengthsettings 10:11, lateralsettings 11:13, lateralesettings 12:13,
// iaccsettings 14:16, iaccasettings 14, iaccesettings 15, iacclsettings 16, stagesettings 17,
// stisettings 18:25, rastisettings [21 25], and the complements ndecaysettings (all but 2:5 and
// 10) and niaccsettings (all but 14:16).
mainjit_type settingsgrps();
