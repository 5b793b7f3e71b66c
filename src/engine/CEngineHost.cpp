#include "engine/CEngineHost.h"

#include <chrono>
#include <cstdio>

#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "dsp/CFFTEngine.h"
#include "platform/StoredPath.h"

namespace {

CEngineHost& defaultHost()
{
    static CEngineHost host;
    return host;
}

CEngineHost*& installed()
{
    static CEngineHost* host = nullptr;
    return host;
}

}  // namespace

CEngineHost& CEngineHost::Current()
{
    CEngineHost* h = installed();
    return h ? *h : defaultHost();
}

void CEngineHost::Install(CEngineHost* host)
{
    installed() = host;
}

CString CEngineHost::GetSystemCorrectionFileName(int channelNumber, int rate)
{
    (void)channelNumber;
    (void)rate;
    return "";
}

bool CEngineHost::ReadMeasurementSamples(const CString& path, std::vector<double>& samples)
{
    std::vector<float> data;
    CChannelInfo record;
    CString comment;
    if (!CMeasFileIO::Instance().ReadFile(path, data, 0, record, comment))
        return false;
    samples.assign(data.begin(), data.end());
    return true;
}

CString CEngineHost::GetSetupsFolder()
{
    return CString(StoredPath::SetupsRoot());
}

double CEngineHost::Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CFFTEngine& CEngineHost::FFT()
{
    // Without an application (tools, tests) one engine without a wisdom file serves; it lives
    // to the end of the process so that no transform outlives it.
    static CFFTEngine* engine = new CFFTEngine(CString());
    return *engine;
}
