#pragma once
// The wave layer's buffer header, message numbers and result codes, in the shape the engine's
// buffer handling expects of a wave device.
#include <cstdint>

// Messages a stream posts to its sink (wParam: the stream's handle, lParam: the header or 0).
constexpr unsigned MM_WOM_OPEN = 955;
constexpr unsigned MM_WOM_CLOSE = 956;
constexpr unsigned MM_WOM_DONE = 957;
constexpr unsigned MM_WIM_OPEN = 958;
constexpr unsigned MM_WIM_CLOSE = 959;
constexpr unsigned MM_WIM_DATA = 960;
// The stream stopped on a device error; its text is the stream's error text.
constexpr unsigned MM_WAVE_ERROR = 0x8101;
// The virtual card's fast clock: the next step runs when this message is handled.
constexpr unsigned MM_WAVE_CLOCK = 0x8102;

// Result codes.
constexpr int MMSYSERR_NOERROR = 0;
constexpr int MMSYSERR_ERROR = 1;
constexpr int MMSYSERR_BADDEVICEID = 2;
constexpr int MMSYSERR_ALLOCATED = 4;
constexpr int MMSYSERR_INVALHANDLE = 5;
constexpr int MMSYSERR_NODRIVER = 6;
constexpr int MMSYSERR_NOMEM = 7;
constexpr int MMSYSERR_NOTSUPPORTED = 8;
constexpr int MMSYSERR_INVALPARAM = 11;
constexpr int WAVERR_BADFORMAT = 32;
constexpr int WAVERR_STILLPLAYING = 33;

// The device id that stands for "the default device" (device 0 of its direction).
constexpr int WAVE_MAPPER = -1;

constexpr uint32_t WHDR_DONE = 0x01;
constexpr uint32_t WHDR_PREPARED = 0x02;
constexpr uint32_t WHDR_INQUEUE = 0x10;

struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    uint32_t bytesRecorded = 0;   // recording: bytes filled
    uintptr_t user = 0;           // the caller's tag
    uint32_t flags = 0;
    uint32_t loops = 1;
    // Frames were lost just before this buffer (an overrun or underrun the stream recovered
    // from); framesLost says how many.
    bool gap = false;
    uint32_t framesLost = 0;
};
