#include "engine/LoopbackProfile.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/CEngineHost.h"
#include "platform/LoopbackCard.h"
#include "platform/ProfileStore.h"

namespace {

constexpr const char* kSection = "VirtualSoundCard";
// Longer responses are cut: a run's period is never longer.
constexpr size_t kMaxTaps = 1 << 20;

bool number(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    return first < last && std::from_chars(first, last, value).ec == std::errc();
}

// Numbers separated by blanks or commas; anything else ends the list.
std::vector<double> numbers(const std::string& text)
{
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && out.size() < kMaxTaps) {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == ';'))
            ++p;
        if (p >= end)
            break;
        double v = 0.0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc())
            break;
        out.push_back(v);
        p = r.ptr;
    }
    return out;
}

}  // namespace

bool ReadLoopbackProfile(const ProfileStore& profile, LoopbackConfig& config)
{
    const auto entries = profile.SectionEntries(kSection);
    if (entries.empty())
        return false;
    auto get = [&](const std::string& key, std::string& value) {
        for (const auto& e : entries)
            if (e.first == key) {
                value = e.second;
                return true;
            }
        return false;
    };
    std::string v;
    double d = 0.0;
    if (get("RealTime", v) && number(v, d))
        config.fastClock = d == 0.0;
    for (int c = 0; c < LoopbackConfig::kInputChannels; ++c) {
        LoopbackChannel& ch = config.channels[static_cast<size_t>(c)];
        const std::string n = std::to_string(c + 1);
        for (const std::string& suffix : {std::string(), n}) {
            if (get("Delay" + suffix, v) && number(v, d))
                ch.delay = static_cast<int>(std::clamp(d, 0.0, 4194304.0));
            if (get("Gain" + suffix, v) && number(v, d))
                ch.gain = d;
            if (get("Noise" + suffix, v) && number(v, d))
                ch.noise = std::max(d, 0.0);
            if (get("Seed" + suffix, v) && number(v, d))
                ch.seed = static_cast<uint32_t>(std::clamp(d, 0.0, 4294967295.0));
            if (get("Clip" + suffix, v) && number(v, d))
                ch.clip = std::max(d, 0.0);
        }
        if (get("Source" + n, v) && number(v, d) && (d == 1.0 || d == 2.0))
            ch.source = static_cast<int>(d) - 1;
        if (get("Response" + n, v))
            ch.response = numbers(v);
        std::vector<double> samples;
        if (get("ResponseFile" + n, v) && CEngineHost::Current().ReadMeasurementSamples(CString(v.c_str()), samples)) {
            if (samples.size() > kMaxTaps)
                samples.resize(kMaxTaps);
            ch.response = std::move(samples);
        }
    }
    return true;
}

void ApplyLoopbackProfile()
{
    LoopbackConfig config = LoopbackCard::Instance().GetConfig();
    if (ReadLoopbackProfile(ProfileStore::instance(), config))
        LoopbackCard::Instance().Configure(config);
}
