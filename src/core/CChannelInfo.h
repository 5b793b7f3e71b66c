#pragma once
// The 928-byte description of one recorded channel: the 872-byte channel header of the binary
// measurement file followed by its 56-byte extension. The same bytes form the per-channel
// "TAVL" chunk of the program's WAV files. In memory it is a plain set of fields; ToBytes and
// FromBytes place them at their file offsets (little-endian, padding zero).
#include <cstddef>
#include <cstdint>

#include "core/ScopeSettings.h"
#include "platform/CString.h"
#include "platform/GUID.h"

class CChannelInfo {
public:
    static constexpr int kHeaderBytes = 872;
    static constexpr int kExtensionBytes = 56;
    static constexpr int kRecordBytes = kHeaderBytes + kExtensionBytes;

    // Every field zero (texts empty, identifier null).
    CChannelInfo() = default;

    // Fills the fields that have a default and leaves the others as they are.
    void SetDefaults();

    // ---- bytes --------------------------------------------------------------------------------
    void ToBytes(uint8_t out[kRecordBytes]) const;
    // Sets every field from the record's bytes: the whole 928 bytes, or the 872-byte header only
    // (withExtension false), in which case the extension fields become zero.
    void FromBytes(const uint8_t* in, bool withExtension = true);

    // ---- texts ----------------------------------------------------------------------------------
    // Stores a text in a fixed-size field: cut to leave room for the terminator, rest zero.
    template <size_t N>
    static void SetText(char (&field)[N], const char* text)
    {
        static_assert(N >= 1);
        size_t n = 0;
        if (text)
            while (n < N - 1 && text[n])
                ++n;
        for (size_t i = 0; i < N; ++i)
            field[i] = i < n ? text[i] : '\0';
    }
    // The text of a field, read up to its terminator or its last byte (which is never part of
    // the text, so an unterminated field read from a file still gives at most N - 1 characters).
    template <size_t N>
    static CString GetText(const char (&field)[N])
    {
        size_t n = 0;
        while (n < N - 1 && field[n])
            ++n;
        return CString(field, static_cast<int>(n));
    }
    void SetMagic();   // "TAVL"
    bool HasMagic() const;

    CString GetName() const { return GetText(name); }
    CString GetComment() const { return GetText(comment); }
    CString GetDateTimeText() const { return GetText(dateTime); }
    CString GetMeasurementMode() const { return GetText(measurementMode); }

    // ---- questions of the plots --------------------------------------------------------------
    // Incompatible only when length, sampling frequency and sequence value all differ.
    bool IsCompatible(const CChannelInfo& other) const;
    // May ask the user (and then records the answer in the mode text and the impulse flag).
    bool IsTransient();
    double GetLevelOffset(bool outputOnly);
    float GetCalibrationFactor(const CScopeSettings& view);
    bool UseLevelCalibration(const CScopeSettings& view);
    bool IsEnergyLevel(const CScopeSettings& view);
    // 0 transfer function, 1 power, 2 energy, 3 power spectral density, 4 energy spectral density.
    int GetLevelType(const CScopeSettings& view);
    CString GetUnitText() const;
    CString GetOutputUnitText() const;

    // ---- fields, at their record offsets ------------------------------------------------------
    char magic[4] = {};                 //   0  "TAVL", no terminator
    uint32_t version = 0;               //   4  4 binary/engine, 1 text file
    char name[80] = {};                 //   8
    char comment[60] = {};              //  88
    char dateTime[20] = {};             // 148  "%H:%M:%S, %d%b%Y"
    int32_t sourceKind = 0;             // 168  0 program/binary, 1 text, 2 plain WAV, 3 TIM
    int32_t channelIndex = 0;           // 172
    int32_t channelCount = 0;           // 176
    float samplingFrequency = 0;        // 180
    int32_t length = 0;                 // 184
    bool loopBack = false;              // 188
    bool mixerControlled = false;       // 189
    char inputDevice[30] = {};          // 190
    float maxRecordingLevel = 0;        // 220
    int32_t inputBits = 0;              // 224
    int32_t mixerInputVolume = 0;       // 228
    bool mixerInputCalibrated = false;  // 232
    float mixerInputGain = 0;           // 236
    bool inputCalibrated = false;       // 240
    char inputUnit[11] = {};            // 241
    float inputConversion = 0;          // 252
    char outputDevice[30] = {};         // 256
    int32_t outputBits = 0;             // 288
    int32_t mixerOutputMasterVolume = 0;// 292
    int32_t mixerOutputVolume = 0;      // 296
    bool mixerOutputCalibrated = false; // 300
    float mixerOutputGain = 0;          // 304
    bool outputCalibrated = false;      // 308
    char outputUnit[11] = {};           // 309
    float outputConversion = 0;         // 320
    float speedOfSound = 0;             // 324
    char measurementMode[257] = {};     // 328
    bool systemCorrection = false;      // 585
    bool preEmphasis = false;           // 586
    bool deEmphasis = false;            // 587
    char emphasisText[256] = {};        // 588
    int32_t sequenceOrder = 0;          // 844
    int32_t averages = 0;               // 848
    int32_t preSends = 0;               // 852
    char mlsType[12] = {};              // 856
    int32_t dataOffset = 0;             // 868
    // extension (format version 4 on)
    GUID measurementId;                 // 872
    bool impulseResponse = false;       // 892
    bool externalLevelFlag = false;     // 893
    bool multipleSweeps = false;        // 894
    double sweepDuration = 0;           // 896
    double sweepStart = 0;              // 904
    double sweepEnd = 0;                // 912
    bool highPassNoiseFilter = false;   // 920

private:
    template <class Self, class V>
    static void VisitFields(Self& self, V&& visit);
};

// Sets an identifier to all zero.
void ClearGuid(GUID& id);

// The measurement file type of a path by the extension of its file name, compared with case:
// "tvx" 0, "tvt" 1, "wav" 2, "tim" 3, "txt" 4. False (type 0) on no match.
bool GetFileTypeFromPath(const CString& path, int& type);
// The file-type table, shared with the measurement-file reader.
inline constexpr int kFileTypeCount = 5;
extern const char* const FileTypeExtensions[kFileTypeCount];
