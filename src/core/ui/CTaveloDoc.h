#pragma once
// The program's one document: it owns every measurement (the last of the list is the current
// one), starts runs and receives them, saves and opens measurement files, and tells its plot
// views what changed through numbered update hints:
//   0 column data read, 2 a file loaded or a run done, 9 closing, 11 saved through the dialog
//   (hint object CMeasurementHint), 13 after a run and for each measurement opened;
//   4 goes to the active view directly, once per channel, when runs are averaged.
#include <deque>
#include <vector>

#include "core/CFileNameManager.h"
#include "framework/CDocument.h"
#include "platform/CString.h"

class CColumnDataFile;
class CMeasurement;
class CView;
class PlotViewCalls;

class CTaveloDoc : public CDocument {
    DECLARE_DYNAMIC(CTaveloDoc)

public:
    CTaveloDoc();
    ~CTaveloDoc() override;

    // ---- measurements -----------------------------------------------------------------------
    CMeasurement* AddMeasurement();
    CMeasurement* GetCurrentMeasurement();
    // Swaps m with the last element (nothing when m is not in the list).
    void SetCurrentMeasurement(CMeasurement* m);
    bool RemoveMeasurementAt(unsigned index, bool unused = false);
    bool RemoveMeasurement(CMeasurement* m, bool unused = false);
    void RemoveAllMeasurements();
    // True for null and for every measurement of the list.
    bool ContainsMeasurement(const CMeasurement* m) const;
    bool DeleteMeasurementsNotIn(const std::vector<CMeasurement*>& keep);
    void DeleteUnusedMeasurements();
    void GetMeasurementFileNames(std::vector<CString>& out);
    const std::deque<CMeasurement*>& GetMeasurements() const { return measurements_; }
    const std::vector<CMeasurement*>& GetOpenedMeasurements() const { return opened_; }

    // ---- views and titles ---------------------------------------------------------------------
    std::vector<PlotViewCalls*> GetViews() const;
    int GetViewCount() const { return static_cast<int>(GetViews().size()); }
    // The active plot view: the host's, or the first view.
    PlotViewCalls* GetActiveView() const;
    void UpdateViews(CView* sender, LPARAM hint, CObject* hintObject);
    void UpdateAllPlotsInAllViews();
    void UpdateWindowTitles(bool plotWindowsToo);
    CString GetMainWindowTitle() const;
    bool UpdateTitlesForMeasurement(CMeasurement* m);
    PlotViewCalls* FindViewByName(const char* name, bool prefix) const;
    CString GetFreeTempSetupName() const;
    void SyncMarkersInAllViews(PlotViewCalls* source, int plot);
    void SetSetupModified(bool modified) { setupModified_ = modified; }
    bool IsSetupModified() const { return setupModified_; }
    CString& GetLoadedFilePath() { return loadedFilePath_; }
    CString& GetRestoreCurveTitle() { return restoreCurveTitle_; }
    CFileNameManager& GetFileNameManager() { return names_; }
    void SetDeconvolveOnOpen(bool on) { deconvolveOnOpen_ = on; }
    bool GetDeconvolveOnOpen() const { return deconvolveOnOpen_; }
    bool IsNewBinaryDocument() const { return newBinaryDocument_; }

    // ---- measurement life ---------------------------------------------------------------------
    void OnMeasurementStart();
    bool StartMeasurement();
    bool OnMeasurementCompleted();
    bool IsMeasurementRunning(bool countAutoRestart) const;
    bool DeconvolveCurrentMeasurement();
    // Runs the command (split into arguments like a shell, no shell started) and waits for it.
    bool RunProgramAndWait(const CString& commandLine);

    // ---- saving -----------------------------------------------------------------------------
    virtual bool SaveMeasurement(CMeasurement* m);
    bool SaveMeasurementWithDialog(CMeasurement* m);
    void SaveActiveMeasurement(bool onlyIfUnsaved, bool ask = false);
    bool SaveActiveMeasurementTo(const CString& path);
    // 6 to go on, 0 cancelled (or a save failed).
    int AskSaveMeasurements(const std::deque<CMeasurement*>& list, int mode);
    bool QuerySaveMeasurements();
    bool StoreMasterSetup();
    void GenerateReferenceCurves();
    void OnFileSaveActiveMeas();

    // ---- files ------------------------------------------------------------------------------
    // One file, or with an empty path the files the user chooses.
    void OpenMeasurementFile(const CString& path);
    // The program-wide column-data reader (the application's).
    static CColumnDataFile& ColumnDataReader();

    // Program-wide flags.
    static bool openingFiles;
    static bool closing;

    // ---- framework ----------------------------------------------------------------------------
    void Serialize(CArchive& archive) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const CString& path) override;
    bool OnSaveDocument(const CString& path) override;
    void OnCloseDocument() override;
    bool CanCloseFrame(CWnd* frame) override;
    bool SaveModified() override;
    bool DoFileSave() override;

    // Commands.
    void OnNoLongerUsed();
    void OnFileSaveAs();
    void OnFileSave() {}
    void OnFileOpen();
    void OnFileClose();
    void OnSaveSystemCorrection();
    void OnSaveFreqReference();
    DECLARE_MESSAGE_MAP()

protected:
    bool newBinaryDocument_ = false;

private:
    CMeasurement* activeMeasurement() const;
    CFileNameManager names_;
    CString restoreCurveTitle_;
    CString loadedFilePath_;
    bool setupModified_ = false;
    std::deque<CMeasurement*> measurements_;
    std::vector<CMeasurement*> opened_;
    bool deconvolveOnOpen_ = false;
};
