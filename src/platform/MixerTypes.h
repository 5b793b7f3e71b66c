/*
 * Declares the mixer constants and the plain records describing a mixer's caps, its lines and
 * their controls. The names and values follow the Windows multimedia mixer API, so component and
 * control types read from setup files keep their meaning.
 */
#pragma once
// The mixer model the engine and the setup files use: a device with destinations, each with
// source lines, each line with controls; the numeric component and control types are those that
// setup files store.
#include <cstdint>

#include "platform/CString.h"

constexpr uint32_t MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_DST_WAVEIN = 7;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_LINE = 0x1002;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY = 0x1009;
constexpr uint32_t MIXERLINE_COMPONENTTYPE_SRC_ANALOG = 0x100A;

// Control types are compared as whole numbers; VOLUME and MUTE drive the loopback mixer's gains
// and MUX selects its capture sources.
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_BOOLEAN = 0x20010000;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_ONOFF = 0x20010001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MONO = 0x20010003;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_LOUDNESS = 0x20010004;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_STEREOENH = 0x20010005;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_BUTTON = 0x21010000;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_BASS = 0x50030002;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_TREBLE = 0x50030003;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MUX = 0x70010001;
constexpr uint32_t MIXERCONTROL_CONTROLTYPE_MIXER = 0x71010001;

constexpr uint32_t MIXERCONTROL_CONTROLF_UNIFORM = 1;
constexpr uint32_t MIXERCONTROL_CONTROLF_MULTIPLE = 2;

// Ways a line lookup is keyed: by destination index, by source index, by line id or by component
// type.
constexpr uint32_t MIXER_GETLINEINFOF_DESTINATION = 0;
constexpr uint32_t MIXER_GETLINEINFOF_SOURCE = 1;
constexpr uint32_t MIXER_GETLINEINFOF_LINEID = 2;
constexpr uint32_t MIXER_GETLINEINFOF_COMPONENTTYPE = 3;

constexpr int MIXERR_INVALLINE = 1024;
constexpr int MIXERR_INVALCONTROL = 1025;

struct MixerCaps {
    CString name;
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
    uint32_t destinations = 0;
};

struct MixerLine {
    uint32_t destination = 0;
    uint32_t source = 0;
    uint32_t lineId = 0;
    uint32_t componentType = 0;
    uint32_t channels = 0;
    uint32_t connections = 0;   // sources of a destination
    uint32_t controls = 0;
    CString shortName;
    CString name;
};

struct MixerControl {
    uint32_t controlId = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    uint32_t multipleItems = 0;
    int32_t minimum = 0;
    // The default range 0..65535 is the scale that level in MixerDevices divides by to get a gain
    // from 0 to 1.
    int32_t maximum = 65535;
    CString shortName;
    CString name;
};
