#pragma once
// Program-wide name tables. Their index order is fixed: code selects entries by position and
// compares the mode texts stored in channel records with them, exactly (case and spacing).

// The measurement modes of the settings sheet, by mode number.
inline constexpr int kMeasurementModeCount = 4;
extern const char* const MeasurementModeNames[kMeasurementModeCount];

// Texts the engine stores as a channel's measurement mode.
inline constexpr int kMeasModeNameCount = 7;
extern const char* const MeasModeNames[kMeasModeNameCount];

// Short names of the excitation kinds.
inline constexpr int kExcitationShortNameCount = 7;
extern const char* const ExcitationShortNames[kExcitationShortNameCount];

extern const char* const SinusoidName;   // "Sine"
extern const char* const VoltsUnit;      // "[Volts]"

// Measured quantities with their units, and the transducers for the same indices.
inline constexpr int kQuantityCount = 5;
extern const char* const QuantityNames[kQuantityCount];
extern const char* const InputTransducerNames[kQuantityCount];
extern const char* const OutputTransducerNames[kQuantityCount];

// The measurement-type list of the measurement settings.
inline constexpr int kMeasTypeChoiceCount = 7;
extern const char* const MeasTypeChoices[kMeasTypeChoiceCount];
