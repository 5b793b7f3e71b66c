#pragma once
// Progress and cancel of the room-acoustic computation, supplied by the caller (the program
// shows a small progress dialog whose Cancel and the Esc key end the computation; tests use a
// stub). All calls come from the thread running the computation.
#include <string>

class RoomAcProgress {
public:
    virtual ~RoomAcProgress() = default;

    // The band loop begins: show the caption and text with a bar running from lower to upper.
    virtual void Open(const std::string& caption, const std::string& text, int lower, int upper) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetPos(int pos) = 0;
    // Polled once after every band: true ends the computation as aborted by the user.
    virtual bool Cancelled() = 0;
    // The computation ends, whichever way (after Open only): close the window.
    virtual void Close() = 0;
};
