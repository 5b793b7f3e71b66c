#pragma once
// The measurement wizard of a setup: an ordered list of steps that lead a user through a
// measurement. The step settings are a section of the measurement setup; the titles and texts
// are one text file per language in the setups' "WizardSteps" folder ("temp" beneath it for the
// temporary setup). The main frame owns one for the setup in use and runs it along the user's
// measurements; the editor, the import dialog and the HTML export make their own.
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/CString.h"

class CWizardStepDlg;
class QObject;

// The language steps are shown and edited in (profile "UserLanguage").
CString GetUserLanguage();
void SetUserLanguage(const CString& language);

// Which setup's language files a read or write uses.
struct WizardFiles {
    CString setupName;          // the setup file's name without folder and extension
    bool temporary = false;     // the temporary setup: the "temp" folder
    bool ensureFiles = false;   // the setup says its language files must exist
    bool writeFiles = true;     // false: the section only (a snapshot of the settings)
};

class CMeasWizard {
public:
    CMeasWizard();
    ~CMeasWizard();
    CMeasWizard(const CMeasWizard&) = delete;
    CMeasWizard& operator=(const CMeasWizard&) = delete;

    void Clear();
    // The section, then (writeFiles) one language file per language; files of languages the
    // wizard no longer has are deleted. False when the stream or a file failed.
    bool Write(std::ostream& os, const WizardFiles& files);
    bool Read(std::istream& is, const WizardFiles& files);
    // Copies of the given steps replace the wizard's.
    void Assign(const std::vector<CWizardStepDlg*>& steps);
    void SetLanguages(const std::vector<CString>& languages);
    void AddLanguage(const CString& language);
    bool ReadLanguageFiles(const CString& setupName, bool temporary);
    void ReadLanguageFile(const CString& setupName, bool temporary, const CString& language);
    bool WriteLanguageFile(const CString& setupName, bool temporary, const CString& language);

    // ---- files -------------------------------------------------------------------------------------
    static CString StepsFolder(bool temporary);
    static CString LanguageFilePath(const CString& setupName, bool temporary, const CString& language);
    // The languages whose files the setup has (a file of another setup whose name begins with
    // this one's and "_" is not among them).
    static std::vector<CString> LanguageFilesOf(const CString& setupName, bool temporary);
    // A language name becomes part of a file name and is read back after the last "_": empty
    // when it may be used, else the message that refuses it.
    static CString CheckLanguageName(const CString& language);

    // ---- running ----------------------------------------------------------------------------------
    void SetEnabled(bool enabled);
    void SetRunning(bool running);
    void RebuildShownSteps();
    void HideSteps();
    void PrepareStep(int n);
    CWizardStepDlg* GetCurrentStep() const;
    void ShowCurrentStep();
    bool Step(int delta);
    void OnStepClosed(CWizardStepDlg* step);
    void AskLanguage();
    // A measurement has finished.
    void OnMeasurementMade();
    // A closed window's step is handed back from the event loop, never inside its own click.
    void QueueStepClosed(CWizardStepDlg* step);

    // ---- HTML ---------------------------------------------------------------------------------------
    bool ExportHtml(const std::vector<CString>& templates, const CString& sourcePictures, const CString& destination,
                    const CString& wizardTitle, const CString& defaultPicture, const CString& helpHome) const;

    bool IsEnabled() const { return m_bEnabled != 0; }
    bool IsRunning() const { return m_bRunning; }
    int GetIndex() const { return m_nIndex; }
    const std::vector<CString>& GetLanguages() const { return m_languages; }
    const std::vector<CWizardStepDlg*>& GetSteps() const { return m_steps; }
    const std::vector<CWizardStepDlg*>& GetShownSteps() const { return m_shown; }
    bool Owns(const CWizardStepDlg* step) const;

    // A damaged count is no reason to build millions of steps.
    static constexpr long long kMaxSteps = 10000;

private:
    int m_bEnabled = 0;
    std::vector<CString> m_languages;
    int m_nIndex = 0;
    std::vector<CWizardStepDlg*> m_steps;
    std::vector<CWizardStepDlg*> m_shown;
    bool m_bRunning = false;
    std::unique_ptr<QObject> m_guard;   // queued calls die with the wizard
};
