/*
 * Reads the profile section "VirtualSoundCard" into a LoopbackConfig and hands it to the loopback
 * card. ReadLoopbackProfile looks up each key by a linear search over the section's entries and
 * parses values with from_chars after skipping leading blanks. For each input channel the
 * unnumbered key is applied first and the numbered key second, so the per-channel value wins. An
 * impulse response may come from an inline number list or from a file; the file is read after the
 * list, so a readable file replaces it. ApplyLoopbackProfile starts from the card's current
 * config, so keys left out keep their values, and reports any unusable response files afterwards.
 */
#include "engine/LoopbackProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/WaveChannelReader.h"
#include "engine/CEngineHost.h"
#include "platform/LoopbackCard.h"
#include "platform/ProfileStore.h"
#include "platform/PromptService.h"
#include "platform/StoredPath.h"

namespace {

constexpr const char* kSection = "VirtualSoundCard";
// Longer responses are cut: a run's period is never longer.
constexpr size_t kMaxTaps = 1 << 20;

// Only the leading number counts, so "  3.5 ms" gives 3.5; empty or all-blank text gives false.
// from_chars accepts no leading '+', so "+1" is rejected.
bool number(const std::string& text, double& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars rejects leading whitespace, so blanks and tabs are skipped first.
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
    // Stops at kMaxTaps values, so a very long list is cut rather than grown without bound.
    while (p < end && out.size() < kMaxTaps) {
        // Tabs and semicolons separate values as well.
        while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == ';'))
            ++p;
        if (p >= end)
            break;
        double v = 0.0;
        const auto r = std::from_chars(p, end, v);
        // The first token that is not a number ends the list: "1, 0.5, x, 2" gives {1, 0.5}.
        if (r.ec != std::errc())
            break;
        out.push_back(v);
        p = r.ptr;
    }
    return out;
}

CString extensionOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    // A dot only counts after the last slash of either kind: "a/b.WAV" gives "WAV", "dir.v/file"
    // gives nothing.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return dot > slash ? path.Mid(dot + 1) : CString();
}

// The response in a file: a WAV file (by its name or its first bytes) in its natural scale,
// channel counting from 0; any other measurement file's first channel as its values stand.
// False with the reason, a phrase that follows the file's name.
bool readResponseFile(const CString& path, int channel, std::vector<double>& samples, CString& why)
{
    // A file is taken as WAV by a case-insensitive "wav" extension or by its content, whatever its
    // name.
    if (extensionOf(path).CompareNoCase("wav") == 0 || LooksLikeWaveFile(path))
        return ReadWaveChannel(path, channel, kMaxTaps, samples, why);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(StoredPath::Resolve(path.str()), ec)) {
        why = "does not exist";
        return false;
    }
    // channel is zero-based here; an out-of-range ResponseChannel arrives as -1 and also ends up
    // here for a non-WAV file.
    if (channel != 0) {
        why = "has one channel: only a WAV file's channel can be chosen";
        return false;
    }
    std::vector<double> read;
    if (!CEngineHost::Current().ReadMeasurementSamples(path, read)) {
        why = "cannot be read as a WAV or measurement file";
        return false;
    }
    if (read.empty()) {
        why = "holds no samples";
        return false;
    }
    // Measurement files are cut to the same kMaxTaps limit as the WAV reader.
    if (read.size() > kMaxTaps)
        read.resize(kMaxTaps);
    samples = std::move(read);
    return true;
}

}  // namespace

bool ReadLoopbackProfile(const ProfileStore& profile, LoopbackConfig& config, std::vector<CString>* problems)
{
    const auto entries = profile.SectionEntries(kSection);
    // No section means config is left untouched and nothing is configured.
    if (entries.empty())
        return false;
    // When a key occurs twice, the first entry wins.
    auto get = [&](const std::string& key, std::string& value) {
        for (const auto& e : entries)
            if (e.first == key) {
                value = e.second;
                return true;
            }
        return false;
    };
    std::string v;
    std::string v2;
    double d = 0.0;
    if (get("RealTime", v) && number(v, d))
        config.fastClock = d == 0.0;
    for (int c = 0; c < LoopbackConfig::kInputChannels; ++c) {
        LoopbackChannel& ch = config.channels[static_cast<size_t>(c)];
        const std::string n = std::to_string(c + 1);
        // Channel 3, for example, reads "Delay" and then "Delay3", so the numbered key overrides
        // the shared one.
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
            if (get("Square" + suffix, v) && number(v, d) && std::isfinite(d))
                ch.square = d;
            if (get("SineFrequency" + suffix, v) && number(v, d))
                ch.sineFrequency = std::max(d, 0.0);
            if (get("SineLevel" + suffix, v) && number(v, d))
                ch.sinePeakDb = d;
        }
        // Only exactly 1 or 2 is accepted, stored as 0 or 1.
        if (get("Source" + n, v) && number(v, d) && (d == 1.0 || d == 2.0))
            ch.source = static_cast<int>(d) - 1;
        if (get("Response" + n, v))
            ch.response = numbers(v);
        if (get("ResponseFile" + n, v)) {
            int channel = 1;
            if (get("ResponseChannel" + n, v2) && number(v2, d))
                channel = d >= 1.0 && d <= 65535.0 ? static_cast<int>(d) : 0;
            std::vector<double> samples;
            CString why;
            if (readResponseFile(CString(v.c_str()), channel - 1, samples, why)) {
                ch.response = std::move(samples);
            } else if (problems) {
                problems->push_back(CString::Formatted(
                    "The virtual sound card cannot use ResponseFile%d \"%s\": the file %s. Input %d goes on without it.",
                    c + 1, v.c_str(), why.c_str(), c + 1));
            }
        }
    }
    return true;
}

void ApplyLoopbackProfile()
{
    // Starting from the live config keeps every setting the profile does not mention.
    LoopbackConfig config = LoopbackCard::Instance().GetConfig();
    std::vector<CString> problems;
    if (ReadLoopbackProfile(ProfileStore::instance(), config, &problems))
        LoopbackCard::Instance().Configure(config);
    // Messages are shown after Configure, so a bad file does not hold back the rest of the setup.
    for (const CString& text : problems)
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
}
