#pragma once
// The result table of one room-acoustic computation in a grid window of its own: values coloured
// by their reliability, speech indices rated, the whole table or a selection copied or printed.
// Each computation opens a new modeless window, cascaded over the last one; closing it deletes it.
#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "mlib/M.h"
#include "rat/RoomAcResultsTable.h"

class QTableWidget;

class CRoomAcResultsDlg : public CDialog {
public:
    enum : int {
        IDD = 130,
        IDC_GRID = 1000,
        IDC_PICTURE = 1453,
        ID_COPY = 57634,
        ID_PRINT = 57635,
        kHelpTopic = 972,
        kPictureIcon = 320,
    };

    CRoomAcResultsDlg();
    ~CRoomAcResultsDlg() override;

    // Stores the result table and the measurement's name (a text of character codes); true.
    bool SetResults(const mlib::M<mlib::M<double>>& pars, const mlib::M<double>& name);
    // The whole table goes to the clipboard when the window is filled (the calculation options'
    // clipboard destination) and to the printer (their printer destination).
    bool m_bCopyOnFill = false;
    bool m_bPrintOnFill = false;

    // Opens the window modeless; the object deletes itself when the window closes.
    bool CreateModeless(CWnd* parent);

    const RoomAcResultsTable& Table() const { return m_table; }
    QTableWidget* Grid() const { return m_grid; }
    // The results windows open now, oldest first.
    static const std::vector<CRoomAcResultsDlg*>& OpenWindows();

    void OnCopy();
    void OnPrint();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnHelp();

private:
    void fill();
    void place();
    // The selection's corners in grid rows and columns.
    void selection(int& row1, int& col1, int& row2, int& col2) const;
    void close();

    mlib::M<mlib::M<double>> m_pars;
    std::string m_name;
    RoomAcResultsTable m_table;
    QTableWidget* m_grid = nullptr;
    bool m_bOwnsItself = false;
    bool m_bClosing = false;

    DECLARE_MESSAGE_MAP()
};
