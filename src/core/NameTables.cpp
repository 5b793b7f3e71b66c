/*
 * Defines the name tables the header declares. Each initializer has exactly as many entries as its
 * count constant. Entries are chosen by position and stored mode texts are compared with them
 * exactly, so reordering or re-spelling one changes which records match.
 */
#include "core/NameTables.h"

const char* const MeasurementModeNames[kMeasurementModeCount] = {
    "Signal Generator Only",
    "Scope Mode/Data Acquisition",
    "Impulse/Frequency Response",
    "Impulse/Frequency Response Advanced",
};

const char* const MeasModeNames[kMeasModeNameCount] = {
    "MLS",
    "MLS (scope)",
    "No excitation (scope)",
    "Triggered, no excitation (scope)",
    "Sinusoid (scope)",
    "Excitation from file",
    "Sine Sweep",
};

const char* const ExcitationShortNames[kExcitationShortNameCount] = {
    "Sweep", "MLS", "External", "File", "Pink", "White", "Generator",
};

const char* const SinusoidName = "Sine";
const char* const VoltsUnit = "[Volts]";

// Entry i of QuantityNames, InputTransducerNames and OutputTransducerNames describes the same
// quantity.
const char* const QuantityNames[kQuantityCount] = {
    "Pres. [Pa]", "Displ. [m]", "Vel. [m/s]", "Acc[m/s^2]", "Force [N]",
};
// Displacement and velocity have no input transducer name, so those entries are empty strings.
const char* const InputTransducerNames[kQuantityCount] = {
    "Microphone", "", "", "Accelerometer", "Force Transducer",
};
// Displacement, velocity and acceleration have no output transducer name, so those entries are
// empty.
const char* const OutputTransducerNames[kQuantityCount] = {
    "Loudspeaker", "", "", "", "Shaker, Impulse Hammer",
};

// The runs of blanks are part of each text and are shown as they stand. The list position is the
// index of the measurement type.
const char* const MeasTypeChoices[kMeasTypeChoiceCount] = {
    "Single sweep              (recommended, robust against time-variance and harmonic distortion)",
    "Multiple sweeps          (robust against harmonic distortion, but NOT time-variance)",
    "MLS                            (recommended only for speech parameter measurement)",
    "External source           (use e.g. with music, external pink noise generator as external source)",
    "File Loop...                   (user defined output signal)",
    "PinkPseudoNoise        (Warning: if using external pink noise generator, select 'External source' above)",
    "WhitePseudoNoise      (Warning: if using external white noise generator, select 'External source' above)",
};
