#pragma once
// The measurement's "User defined..." emphasis, designed from the settings sheet's filter choice,
// and the filter settings dialog the sheet's pages open on their filter choices.
void InstallUserEmphasis();
