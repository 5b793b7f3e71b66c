#pragma once
// The "Measurement Selection" bar: which measurement channel the plots of the active plot window
// show. The primary list routes to the upper plot (and every plot past the second), the
// secondary list to the lower one; "same" puts the primary choice into both. Its three settings
// are a section of the measurement setup, which the bar writes and reads itself.
#include <functional>
#include <vector>

#include "setups/SetupSection.h"
#include "framework/CInitDialogBar.h"

class CChannelRef;
class CMeasurement;
class CTaveloView;

class CImpulseSelectDlgBar : public CInitDialogBar, public SetupSection {
public:
    enum : int {
        IDD = 272,
        IDC_CLEAR = 1229, IDC_PRIMARY = 1225, IDC_SAME = 1227, IDC_SECONDARY = 1228,
        IDC_MODE_LIST = 1226, IDC_LOWER_PLOT = 1230, IDC_REFERENCE = 1231,
    };

    CImpulseSelectDlgBar();
    ~CImpulseSelectDlgBar() override;

    void SetView(CView* view) override;
    bool OnInitDialogBar() override;
    CTaveloView* GetPlotView() const { return m_pPlotView; }

    // Loads the lists from the document and applies their selections to the plots' routing.
    bool UpdateCombos();
    // Removes from memory every measurement that no plot of any window shows (the legend's
    // curves and the reference stay), after the user agreed when `ask`, and reloads the lists.
    void ClearUnplottedMeasurements(bool ask);

    // The setup section: "ExcitationSignal", "ShowSameMeasInBothComboboxes",
    // "ShowReferenceMeasInCombobox". A read takes all three or none.
    bool Write(std::ostream& os) const override;
    bool Read(std::istream& is) override;

    // Called after the same button changed the bar's state: the frame recomputes the setup's
    // modified mark.
    std::function<void()> onSetupChanged;

    int m_nSame = 0;
    int m_nLowerPlotMode = 1;
    int m_nReferenceMode = 0;
    CString m_strExcitation = "Not Used";
    CMeasurement* m_pPrimaryMeas = nullptr;
    int m_nPrimaryChannel = 0;
    CMeasurement* m_pSecondaryMeas = nullptr;
    int m_nSecondaryChannel = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPrimaryChange();
    void OnSecondaryChange();
    void OnSame();
    void OnModeButtons();
    void OnModeListChange();
    void OnClear();
    void OnUpdateClear(CCmdUI* ui);

private:
    // The channel records the lists hold now (see the destructor).
    void RememberListItems();
    std::vector<CChannelRef*> m_listItems;
    void Reload() { UpdateData(false); }
    void ReadBack() { UpdateData(true); }
    bool HasMeasurements() const;

    CTaveloView* m_pPlotView = nullptr;
    bool m_bPrimaryChange = false, m_bSecondaryChange = false;
    bool m_bPrimaryNew = false, m_bSecondaryNew = false;

    DECLARE_MESSAGE_MAP()
};
