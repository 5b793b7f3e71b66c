/*
 * Writes the diagnostic text files of a run into the Debug folder under the writable data folder.
 * Both dump functions read the engine singleton and return at once unless its diagnostic flag is
 * set; DumpStateBlocks also needs the block recorder to be recording. Every file goes through the
 * File guard, which closes it on scope exit. The first file that cannot be opened ends the dump
 * after a message box, and files already written stay on disk.
 */
#include "engine/DiagnosticFiles.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/CMeasurementEngine.h"
#include "platform/AppFolders.h"
#include "platform/PromptService.h"

namespace {

// Indexed by the recorder's stored value: a kept block whose GetValue is s goes to the file named
// by entry s, so the order of this list sets which state each name stands for.
const char* const kStateNames[] = {"REC_DO_NOTHING",        "REC_STARTSYNC",     "REC_WAITAVERAGE",
                                   "REC_AVERAGE",           "REC_WAITSTOPSYNC",  "REC_STOPSYNC",
                                   "REC_ABORT",             "REC_WAIT_FINDSTARTSYNC", "REC_FINDSTARTSYNC",
                                   "REC_VERIFYSYNC",        "REC_WAIT_AVERAGE",  "REC_WAIT_ENDSYNC"};

// Opens for writing, truncating any existing file, and closes in the destructor, so every early
// return releases the handle; f stays null when the open fails.
struct File {
    std::FILE* f;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "w")) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// Writes values as "%d" lines; false after the report when the file cannot be made.
bool writeValues(const char* name, const std::vector<double>& values)
{
    File file(std::string(DiagnosticFolder()) + name);
    if (!file.f) {
        MessageBoxWithCaption(CString::Formatted("Couldn't open %s for writing", name), "Report");
        return false;
    }
    for (double v : values)
        std::fprintf(file.f, "%d\n", static_cast<int>(std::lround(v)));
    return true;
}

}  // namespace

const char* DiagnosticFolder()
{
    // Rebuilt on every call and returned through c_str, so the pointer is only good until the next
    // call; the callers here copy it into a std::string at once.
    static std::string folder;
    folder = AppFolders::dataDir() + "/Debug/";
    AppFolders::ensureDir(folder);
    return folder.c_str();
}

void DumpStateBlocks()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    const CBlockRecorder& rec = engine.blockRecorder;
    if (!engine.diagnostic || !rec.IsRecording())
        return;
    const int channels = rec.GetFormat().channels;
    // One file per state and channel, e.g. 12 states and 2 channels give 24 files, each scanning
    // all kept blocks; a state with no blocks still gets an empty file.
    for (int s = 0; s < static_cast<int>(std::size(kStateNames)); ++s)
        for (int j = 0; j < channels; ++j) {
            const std::string name = std::string(DiagnosticFolder()) + kStateNames[s] + std::to_string(j) + ".txt";
            File file(name);
            if (!file.f) {
                MessageBoxWithCaption(CString::Formatted("Couldn't open %s for writing", name.c_str()), "Tavelo error");
                return;
            }
            for (int i = 0; i < rec.Count(); ++i)
                if (rec.GetValue(i) == s)
                    rec.WriteChannelAsText(file.f, i, j);
        }
}

void DumpSignalFiles()
{
    const CMeasurementEngine& engine = CMeasurementEngine::Instance();
    if (!engine.diagnostic)
        return;
    const auto& a = engine.averaging;
    // The first failing write stops the dump, so no block or sync file is written after it.
    if (!writeValues("y1.txt", a[0][0]))
        return;
    if (engine.twoChannelDevices) {
        if (!writeValues("y2.txt", a[1][0]) || !writeValues("y3.txt", a[0][2]) || !writeValues("y4.txt", a[1][2]))
            return;
    }
    const CBlockRecorder& rec = engine.blockRecorder;
    // Only the latest kept block, index Count() - 1, is written, and the file names use 1-based
    // channel numbers, unlike the 0-based state files.
    if (rec.Count() > 0) {
        const int channels = rec.GetFormat().channels;
        for (int j = 0; j < channels; ++j) {
            const std::string name = "PreAvgCh" + std::to_string(j + 1) + ".txt";
            File file(std::string(DiagnosticFolder()) + name);
            if (!file.f) {
                MessageBoxWithCaption(CString::Formatted("Couldn't open %s for writing", name.c_str()), "Report");
                return;
            }
            rec.WriteChannelAsText(file.f, rec.Count() - 1, j);
        }
    }
    File sync(std::string(DiagnosticFolder()) + "mlssync.txt");
    if (!sync.f) {
        MessageBoxWithCaption("Couldn't open mlssync.txt for writing", "Report");
        return;
    }
    // Each sync value is widened to long to match the %ld format.
    for (int v : engine.sequenceSyncBuffer)
        std::fprintf(sync.f, "%ld\n", static_cast<long>(v));
}
