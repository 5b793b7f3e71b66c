// The program as a user runs it from a script: "tavelo /M setup /F file /R" loads the setup,
// measures once through the virtual loopback card, saves the response under the given name and
// exits by itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/QtTestApp.h"
#include "platform/AppFolders.h"

#ifdef TAVELO_PROGRAM

namespace fs = std::filesystem;

namespace {

// The shipped default setup, measuring MLS (order 12, 4 averages) on one channel without the
// sheet first (a one-channel response is saved under the name as given), with the given
// measurement-task lines changed.
void writeSetup(const fs::path& to, const std::map<std::string, std::string>& more)
{
    const fs::path from = fs::path(AppFolders::resourceDir()) / "setups" / "SetupsMeasurement" / "Sound Cards_Default.tvm";
    std::map<std::string, std::string> changed = {
        {"[MainSeqOrder]", "12"}, {"[MainAvgNo]", "4"}, {"[MLS_NrOfPreMLS]", "1"}, {"[MainChanInOut]", "0"},
        {"[MeasSettingsImpRes_StimulusType]", "2"}, {"[MeasSettingsImpRes_DontDisplayBeforeMeas]", "1"}};
    changed.insert(more.begin(), more.end());
    std::ifstream in(from);
    ASSERT_TRUE(in) << from;
    std::ofstream out(to);
    for (std::string line; std::getline(in, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        const auto it = changed.find(key);
        out << (it != changed.end() ? key + "\t" + it->second : line) << "\n";
    }
}

}  // namespace

TEST(ProgramRun, RunAndExitSavesTheResponseUnderTheResultFileName)
{
    const fs::path home = fs::temp_directory_path() / ("tavelo-program-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "data");
    fs::create_directories(home / "out");
    // The card as a user sets it up: the measured input delayed by 137 samples and halved, the
    // right input the loop-back of the right output, no real-time clock.
    {
        std::ofstream ini(home / "config" / "tavelo.ini");
        ini << "[VirtualSoundCard]\nDelay1=137\nGain1=0.5\nSource1=1\nSource2=2\nDelay2=0\nRealTime=0\n";
    }
    fs::copy(fs::path(AppFolders::resourceDir()) / "setups", home / "data", fs::copy_options::recursive);
    writeSetup(home / "data" / "SetupsMeasurement" / "AutoSave.tvm", {{"[Post_SavingOfMeas]", "3"}, {"[MeasSettingsImpRes_SavingOfMeas]", "3"}});

    const fs::path out = home / "out" / "out.wav";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVELO_HOME", QString::fromStdString(home.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TAVELO_QUIT_AFTER_START");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(TAVELO_PROGRAM, {"/M", "AutoSave", "/F", QString::fromStdString(out.string()), "/R"});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not exit by itself";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    ASSERT_TRUE(fs::is_regular_file(out)) << "saved: " << [&] {
        std::string names;
        for (const auto& e : fs::directory_iterator(home / "out"))
            names += e.path().filename().string() + " ";
        return names;
    }();
    SF_INFO info{};
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    ASSERT_GE(info.channels, 1);
    std::vector<double> frames(static_cast<size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_double(file, frames.data(), info.frames), info.frames);
    sf_close(file);
    std::vector<double> measured(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < measured.size(); ++i)
        measured[i] = frames[i * static_cast<size_t>(info.channels)];
    const auto peak = std::max_element(measured.begin(), measured.end(),
                                       [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - measured.begin(), 137);
    fs::remove_all(home);
}

#endif
