/*
 * Helpers that let the measurement-file tests build inputs and check outputs on their own. Folder
 * gives each test its own scratch directory, and WriteBytes and ReadBytes move a whole file as one
 * binary string. U16, U32, F32 and F64 emit little-endian bytes, which Chunk and Riff wrap into
 * RIFF/WAVE layout, with FmtBody as the PCM format body. TestContext installs itself as the
 * program context for its lifetime, so it must exist before the code under test asks the context.
 * Its fields are read on every call, so changing one mid-test changes later answers.
 */
#pragma once
// Shared by the measurement-data tests: scratch folders, whole-file bytes, little-endian
// builders for hand-made files, and a program context whose answers a test sets.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CProgramContext.h"
#include "ProgramContextBase.h"
#include "platform/ScratchFolder.h"

namespace meastest {

namespace fs = std::filesystem;

// Each test passes its own name, so tests never share files.
inline std::string Folder(const char* name) { return freshScratchFolder("meas", name).string(); }

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk when the
    // call returns; binary mode keeps newline bytes as written.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // Copies the whole stream buffer at once; a file that cannot be opened yields an empty string.
    s << in.rdbuf();
    return s.str();
}

// Low byte first: U16(0x1234) gives the bytes 0x34, 0x12.
inline std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
inline std::string U32(uint32_t v)
{
    // U32(44100) gives 0x44, 0xAC, 0x00, 0x00, whatever the host byte order.
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}
inline std::string F32(float f)
{
    uint32_t u;
    // memcpy takes the float's bits without an aliasing cast; U32 then fixes the byte order.
    std::memcpy(&u, &f, 4);
    return U32(u);
}
inline std::string F64(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    // Low 32 bits first, then the high 32, so the eight bytes come out little-endian.
    return U32(static_cast<uint32_t>(u)) + U32(static_cast<uint32_t>(u >> 32));
}
inline std::string Chunk(const char* id, const std::string& body)
{
    std::string c = std::string(id, 4) + U32(static_cast<uint32_t>(body.size())) + body;
    // Odd bodies get one zero pad byte, so the next chunk starts at an even offset. A 3-byte body
    // makes a 12-byte chunk whose size field still says 3.
    if (body.size() & 1)
        c.push_back('\0');
    return c;
}
inline std::string Riff(const std::string& chunks)
{
    // The RIFF size counts "WAVE" and all chunks, but not the eight bytes of "RIFF" and the size
    // itself.
    return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// A 16-byte PCM format chunk body.
inline std::string FmtBody(uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Block align is bytes per frame: two 16-bit channels give 4, and at 44100 Hz the byte rate is
    // then 176400. The leading U16(1) is the PCM format code.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

// Answers a test sets; everything else as the defaults.
class TestContext : public ProgramContextBase {
public:
    TestContext() { CProgramContext::Install(this); }
    ~TestContext() override { ProgramContextBase::InstallNeutral(); }
    // Copying is deleted because each copy's destructor would reset the one global context again.
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    float GetSamplingRate() const override { return samplingRate; }
    double GetSweepCount() const override { return sweepCount; }
    bool IsCalibrationTestOn() const override { return calibrationTest; }
    int GetCurrentViewScopeMode() const override { return viewScopeMode; }
    bool GetCurrentViewTitleDisplay(int& depth, bool& withExtension) const override
    {
        // Without a view the result is false, and depth and withExtension keep their old values.
        if (!hasView)
            return false;
        depth = viewFolderDepth;
        withExtension = viewWithExtension;
        return true;
    }
    CString GetActiveViewChannelTitle(int channel) const override
    {
        // An empty activeTitle gives "Unknown"; otherwise the channel is appended, so "Mic" and 2
        // give "Mic#2".
        return activeTitle.IsEmpty() ? CString("Unknown") : activeTitle + CString::Formatted("#%d", channel);
    }
    bool SavesTwoChannelsSeparately() const override { return twoSeparate; }
    CString GetSavingDefaultsComment(int channel) const override { return CString::Formatted("comment %d", channel); }
    CString GetSavingDefaultsFolder() const override { return savingFolder; }
    CString GetInitialCurveTitle() const override { return curveTitle; }

    float samplingRate = 44100.0f;
    double sweepCount = 1.0;
    bool calibrationTest = false;
    int viewScopeMode = -1;
    bool hasView = false;
    int viewFolderDepth = 1;
    bool viewWithExtension = true;
    CString activeTitle;
    bool twoSeparate = false;
    CString savingFolder = "/data/saved";
    CString curveTitle = "Meas";
};

}  // namespace meastest
