#pragma once
// The end of a measurement setup file, as the setup file's reader and writer reach it: the
// window layout and the main frame's section, both the main frame's.
#include "setups/SetupSection.h"

class CMainFrame;

class CMainFrameSetupSection : public SetupSection {
public:
    explicit CMainFrameSetupSection(CMainFrame& frame) : m_frame(frame) {}
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

private:
    CMainFrame& m_frame;
};
