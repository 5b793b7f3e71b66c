#include "shell/CLinkedMeasurements.h"

#include <cstdlib>

#include "core/CMeasurement.h"
#include "core/ui/CTaveloDoc.h"
#include "platform/StoredPath.h"
#include "shell/IMainDocument.h"

namespace {

constexpr const char* kLinkKey = "[LinkMeasurementsToMeasSetup]";
constexpr const char* kCountKey = "[SavedMeasurementsNo]";
constexpr const char* kPathKey = "[SavedMeasurements]";

bool g_opening = false;

std::string valueOf(const std::string& line)
{
    const size_t tab = line.find('\t');
    std::string v = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n'))
        v.pop_back();
    return v;
}

}  // namespace

bool CLinkedMeasurements::IsOn(const std::vector<std::string>& run)
{
    return !run.empty() && std::atoll(valueOf(run.front()).c_str()) != 0;
}

void CLinkedMeasurements::SetOn(std::vector<std::string>& run, bool on)
{
    std::vector<std::string> paths;
    if (on && run.size() > 2)
        paths.assign(run.begin() + 2, run.end());
    run.clear();
    run.push_back(std::string(kLinkKey) + "\t" + (on ? "1" : "0"));
    if (on) {
        run.push_back(std::string(kCountKey) + "\t" + std::to_string(paths.size()));
        run.insert(run.end(), paths.begin(), paths.end());
    }
}

void CLinkedMeasurements::Fill(std::vector<std::string>& run, IMainDocument* document)
{
    if (!IsOn(run))
        return;
    std::vector<CString> files;
    if (document)
        files = document->GetMeasurementFileNames();
    // A setup names its own measurements relative to the setups folder, so that the folder can
    // move as a whole. The temporary setup names them so too: it is compared byte for byte with
    // the stored setup it stands for, and full paths there would mark that setup changed.
    const std::string root = StoredPath::SetupsRoot();
    run.resize(1);
    run.push_back(std::string(kCountKey) + "\t" + std::to_string(files.size()));
    for (const CString& f : files) {
        std::string path = f.str();
        if (!root.empty() && path.compare(0, root.size(), root) == 0)
            path = path.substr(root.size());
        run.push_back(std::string(kPathKey) + "\t" + path);
    }
}

std::vector<CString> CLinkedMeasurements::Paths(const std::vector<std::string>& run)
{
    std::vector<CString> paths;
    if (!IsOn(run))
        return paths;
    const std::string root = StoredPath::SetupsRoot();
    for (size_t i = 2; i < run.size(); ++i) {
        std::string path = valueOf(run[i]);
        if (path.empty())
            continue;
        if (path.front() != '/' && path.front() != '\\')
            path = root + path;
        paths.emplace_back(path.c_str());
    }
    return paths;
}

void CLinkedMeasurements::Reopen(const std::vector<std::string>& run, IMainDocument* document)
{
    const std::vector<CString> paths = Paths(run);
    if (!document || paths.empty())
        return;
    // The files the document holds already (asking the document itself would warn about its
    // unsaved measurements, which reading a setup has nothing to do with).
    std::vector<CString> open;
    if (const auto* doc = dynamic_cast<const CTaveloDoc*>(document))
        for (CMeasurement* m : doc->GetMeasurements())
            if (m->IsSaved())
                for (int c = 0; c < m->GetChannelCount(); ++c)
                    open.push_back(m->GetFile(c).GetPath());
    g_opening = true;
    for (const CString& path : paths) {
        bool already = false;
        for (const CString& o : open)
            already = already || o == path;
        if (!already)
            document->OpenMeasurementFile(path);
    }
    g_opening = false;
}

bool CLinkedMeasurements::IsOpening() { return g_opening; }
