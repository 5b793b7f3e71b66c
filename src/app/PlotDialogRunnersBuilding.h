#pragma once
// The runners of the sound insulation settings dialogs.
class CTaveloView;

// The airborne (488) and impact (561) settings on the window's records; Cancel leaves them.
int RunAirborneSettings(CTaveloView& view, int instance);
int RunImpactSettings(CTaveloView& view, int instance);
void RegisterBuildingDialogRunners();
