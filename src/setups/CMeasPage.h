#pragma once
// What the five pages of the measurement settings sheet share: the sheet's stored values, the
// More/Less button (1740), the shared "don't open" check box (1622), the page's own Close (IDOK)
// and Cancel buttons, and every command marking the page modified first.
#include <vector>

#include "engine/MeasSheetValues.h"
#include "framework/CDialogTemplate.h"
#include "framework/CMoreLessButton.h"
#include "framework/CPropertyPage.h"

class CMeasSheet;

class CMeasPage : public CPropertyPage {
public:
    enum : int { IDC_MORE = 1740, IDC_DONT_OPEN = 1622, IDC_MORE_PART = 1998, IDC_HELP = 9 };

    CMeasPage(int templateId, const char* caption, CMeasSheet* sheet, MeasSheetValues* values);

    // The foot every page's template ends with: the "don't open" check box (its text differs per
    // page) and the More, Close, Cancel and Help buttons.
    static DlgItem DontOpenCheck(const char* text);
    static DlgItem PageButtons();
    // "1", "2", "4", ... up to `last`: the count lists of the averages combos.
    static std::vector<CString> PowersOfTwo(int last);

    // Close stores and closes; Cancel discards what changed since the last store.
    void OnOK() override;
    void OnCancel() override;
    bool OnApply() override;
    // A refused value leaves every stored value as it was.
    bool OnKillActive() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;

    // Shows or hides the lower part with the sheet's show-more flag.
    void ApplyShowMore();
    CMeasSheet* Sheet() const { return m_pMeasSheet; }

protected:
    // The page's topic for its Help button (9).
    virtual unsigned HelpTopic() const = 0;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMore();
    void OnHelp();
    // The number in a control's text (edit or combo edit field).
    double ItemNumber(int id) const;
    CString ItemText(int id) const;
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    // The program's icon of that resource number on a push button, beside its caption.
    void SetButtonIcon(int id, int icon);
    // A combo of long entries keeps a width of `chars` characters; its list opens as wide as the
    // longest entry.
    void FitCombo(int id, int chars);

    CMeasSheet* m_pMeasSheet;
    MeasSheetValues& v;
    CMoreLessButton m_btnMore;
    bool m_bDiscardOnCancel = true;

    DECLARE_MESSAGE_MAP()
};
