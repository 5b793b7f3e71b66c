#pragma once
// The saving-defaults section of a measurement setup, read into and written from the program's
// saving defaults (the main frame's). While the program starts, a result file named on the
// command line gives the folder, name and file type; a run-and-exit start turns numbering off.
#include <optional>

#include "core/CSavingDefaults.h"
#include "setups/SetupSection.h"

class CSavingDefaultsSection : public SetupSection {
public:
    explicit CSavingDefaultsSection(CSavingDefaults& defaults) : m_defaults(defaults) {}
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

    // The values as the last setup read gave them, before the command line acted on them (the
    // ones it decides: CSavingDefaults::TakeCommandLineValuesFrom); empty when it did not act.
    // The setup a first start stores for the user holds these, not one session's.
    const std::optional<CSavingDefaults>& BeforeCommandLine() const { return m_beforeCommandLine; }

private:
    CSavingDefaults& m_defaults;
    std::optional<CSavingDefaults> m_beforeCommandLine;
};
