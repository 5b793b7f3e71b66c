// The program as a user runs it from a script: "tavelo /M setup /F file /R" loads the setup,
// measures once through the virtual loopback card, saves the response under the given name and
// exits by itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <csignal>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "ProgramEnvironment.h"
#include "TuningWarning.h"
#include "core/CChannelInfo.h"
#include "core/CMeasFileIO.h"
#include "framework/QtTestApp.h"
#include "platform/AppFolders.h"
#include "shell/CTaveloCommandLineInfo.h"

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
    for (const auto& [key, value] : more)
        changed[key] = value;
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


namespace {

struct Outcome {
    bool finished = false;   // by itself, within the time given
    int exitCode = -1;
    std::string out;
    std::string err;
    qint64 millisAfterSignal = -1;
    bool caughtSignals = false;   // when a signal was to be sent: the program had its handlers
};

// A home with a profile that sets up the loopback card (the measured input delayed by 137
// samples and scaled by gain, the right input the loop-back of the right output, no real-time
// clock) and a copy of the shipped setups.
fs::path makeHome(const std::string& name, const std::string& gain = "0.5", bool realTime = false)
{
    const fs::path home = fs::temp_directory_path() / ("tavelo-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "data");
    fs::create_directories(home / "out");
    std::ofstream ini(home / "config" / "tavelo.ini");
    ini << "[VirtualSoundCard]\nDelay1=137\nGain1=" << gain << "\nSource1=1\nSource2=2\nDelay2=0\nRealTime="
        << (realTime ? 1 : 0) << "\n";
    ini.close();
    fs::copy(fs::path(AppFolders::resourceDir()) / "setups", home / "data", fs::copy_options::recursive);
    return home;
}

// Whether the process has its own handler for both quit signals (its caught-signal mask): a
// signal sent before that ends it by the default action, which is not what a test of the handler
// asks about. A sanitized program on a busy machine can take seconds to get there.
bool catchesQuitSignals(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (SIGINT - 1)) & 1u) != 0 && ((mask >> (SIGTERM - 1)) & 1u) != 0;
        }
    }
    return false;
}

// The processor time the process's main thread has used (user and system, in clock ticks), or -1
// once it is gone. Time that stands still while the process lives means the event loop waits,
// here in a box; other threads may still work (a first start tunes the transforms meanwhile).
long long mainThreadTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(all.substr(close + 1));
    std::string field;
    long long utime = 0, stime = 0;
    // After the command's name: state is field 3 of proc(5), utime 14 and stime 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stoll(field);
        if (n == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}

// Waits until the program catches the quit signals (at most maxMs; false if it never did) and
// then until its main thread has used no processor time for half a second (at most ten seconds
// more: a program that never rests still gets its signal, with its handlers in place).
bool waitUntilWaitingWithHandlers(QProcess& program, int maxMs)
{
    const auto pid = static_cast<pid_t>(program.processId());
    QElapsedTimer clock;
    clock.start();
    while (!catchesQuitSignals(pid)) {
        if (clock.elapsed() > maxMs || program.waitForFinished(50))
            return false;
    }
    long long last = mainThreadTicks(pid);
    QElapsedTimer still;
    still.start();
    clock.restart();
    while (still.elapsed() < 500 && clock.elapsed() < 10000 && !program.waitForFinished(100)) {
        const long long now = mainThreadTicks(pid);
        if (now != last) {
            last = now;
            still.restart();
        }
    }
    return true;
}

// Runs the program as a script would. env: variables set on top of a bare environment (PATH
// only), unset: their names with an empty value. With a signal, it is sent once the program
// catches it and waits (see waitUntilWaitingWithHandlers).
Outcome runProgram(const QStringList& args, const std::map<QString, QString>& env, int timeoutMs = 60000,
                   int signalNumber = 0)
{
    QProcess program;
    // The test's own home unless the test gives another.
    QProcessEnvironment e = programEnvironment();
    for (const auto& [k, v] : env)
        e.insert(k, v);
    program.setProcessEnvironment(e);
    program.start(TAVELO_PROGRAM, args);
    Outcome o;
    if (!program.waitForStarted(10000))
        return o;
    QElapsedTimer clock;
    if (signalNumber != 0) {
        o.caughtSignals = waitUntilWaitingWithHandlers(program, 60000);
        if (o.caughtSignals && program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program.processId()), signalNumber);
            clock.start();
        }
    }
    o.finished = program.waitForFinished(timeoutMs);
    if (clock.isValid())
        o.millisAfterSignal = clock.elapsed();
    if (!o.finished) {
        program.kill();
        program.waitForFinished(5000);
    }
    o.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    o.out = program.readAllStandardOutput().toStdString();
    o.err = program.readAllStandardError().toStdString();
    return o;
}

std::map<QString, QString> offscreenHome(const fs::path& home)
{
    return {{"TAVELO_HOME", QString::fromStdString(home.string())}, {"QT_QPA_PLATFORM", "offscreen"}};
}

}  // namespace

// A setup whose sampling rate cannot be used: no run starts (a run would be stored as measured at
// that rate), the sheet says why and the script learns it from the status.
TEST(ProgramRun, ARunWithAnUnusableSamplingRateDoesNotStart)
{
    const fs::path home = makeHome("badrate");
    for (const std::string rate : {"0", "abc", "-48000"}) {
        writeSetup(home / "data" / "SetupsMeasurement" / "BadRate.tvm",
                   {{"[MeasSettingsImpRes_strFs]", rate}, {"[MainSampRate]", rate}});
        const fs::path out = home / "out" / "bad.tvx";
        const Outcome o = runProgram({"/M", "BadRate", "/F", QString::fromStdString(out.string()), "/R"}, offscreenHome(home));
        ASSERT_TRUE(o.finished) << rate << "\n" << o.err;
        EXPECT_EQ(o.exitCode, 1) << rate;
        EXPECT_NE(o.err.find("The sampling frequency is not valid. Please select or type a value in step 5 of "
                             "'Measurement->Settings...'."),
                  std::string::npos)
            << rate << "\n" << o.err;
        EXPECT_FALSE(fs::exists(out)) << rate;
    }
    fs::remove_all(home);
}

// A setup named by the script that cannot be loaded (missing, or not a setup): the program
// says why on standard error, measures nothing and exits 1, so that a script never takes a run
// with the default setup for one with its own.
TEST(ProgramRun, ARunWhoseSetupCannotBeLoadedMeasuresNothingAndFails)
{
    const fs::path home = makeHome("badsetup");
    std::ofstream(home / "data" / "SetupsMeasurement" / "Broken.tvm") << "no setup at all\n";
    for (const std::string name : {"NoSuchSetup", "Broken"}) {
        const fs::path out = home / "out" / (name + ".tvx");
        const Outcome o = runProgram({"/M", QString::fromStdString(name), "/F", QString::fromStdString(out.string()), "/R"},
                                     offscreenHome(home));
        ASSERT_TRUE(o.finished) << name << "\n" << o.err;
        EXPECT_EQ(o.exitCode, 1) << name << "\n" << o.err;
        EXPECT_NE(o.err.find("Error: the measurement setup '" + name + "' could not be loaded; nothing was measured."),
                  std::string::npos)
            << name << "\n" << o.err;
        EXPECT_FALSE(fs::exists(out)) << name;
    }
    fs::remove_all(home);
}

// The setup's MLS is what a scripted run measures: order 14 gives a response of one period,
// 16383 samples, with the card's delay. The card keeps time as a sound card does (the run takes
// about a second), and the program waits for it.
TEST(ProgramRun, ARunMeasuresTheSetupsSequenceOrder)
{
    const fs::path home = makeHome("order14", "0.5", true);
    writeSetup(home / "data" / "SetupsMeasurement" / "Mls14.tvm", {{"[MainSeqOrder]", "14"}, {"[MainAvgNo]", "2"}});
    const fs::path out = home / "out" / "mls14.tvx";
    const Outcome o = runProgram({"/M", "Mls14", "/F", QString::fromStdString(out.string()), "/R"}, offscreenHome(home));
    ASSERT_TRUE(o.finished) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    std::vector<float> response;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(out.c_str(), response, 0, record, comment)) << o.err;
    EXPECT_EQ(response.size(), 16383u);
    const auto peak = std::max_element(response.begin(), response.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - response.begin(), 137);
    fs::remove_all(home);
}

// A setup that saves nothing by itself: "/F" still saves the run under that name, as a .tvx
// whose response is the card's delay and gain, and the program says so with status 0.
TEST(ProgramRun, RunAndExitWithManualSavingStillSavesTheResultFile)
{
    const fs::path home = makeHome("manual");
    writeSetup(home / "data" / "SetupsMeasurement" / "Manual.tvm",
               {{"[Post_SavingOfMeas]", "0"}, {"[MeasSettingsImpRes_SavingOfMeas]", "0"}, {"[MeasSettings_dMLSAmpl_dB]", "-13"}});
    const fs::path out = home / "out" / "out.tvx";
    const Outcome o = runProgram({"/M", "Manual", "/F", QString::fromStdString(out.string()), "/R"}, offscreenHome(home));
    ASSERT_TRUE(o.finished) << "the program did not exit by itself\n" << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    ASSERT_TRUE(fs::is_regular_file(out)) << o.err;

    std::vector<float> response;
    CChannelInfo record;
    CString comment;
    ASSERT_TRUE(CMeasFileIO::Instance().ReadFile(out.c_str(), response, 0, record, comment));
    ASSERT_GT(response.size(), 1000u);
    const auto peak = std::max_element(response.begin(), response.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - response.begin(), 137);
    // Against the played amplitude: full scale in recorded units at the setup's MLS level.
    const double played = std::trunc(32767.0 * std::pow(10.0, -13.0 / 20.0));
    EXPECT_NEAR(*peak / played, 0.5, 1e-3) << *peak;
    fs::remove_all(home);
}

// What a script must be able to rely on: a result that cannot be written is a failure with its
// reason, and a clipping warning does not keep the program alive.
TEST(ProgramRun, RunAndExitFailsWithTheReasonWhenTheFileCannotBeWrittenAndNeverWaits)
{
    const fs::path home = makeHome("unwritable");
    // A folder below a plain file cannot be made, not even by root.
    const fs::path out = home / "config" / "tavelo.ini" / "out.tvx";
    const Outcome o = runProgram({"/F", QString::fromStdString(out.string()), "/R"}, offscreenHome(home));
    ASSERT_TRUE(o.finished) << "the program waited\n" << o.err;
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("was not saved to '" + out.string() + "'"), std::string::npos) << o.err;
    fs::remove_all(home);

    // Eight times too loud for the card: the input clips and the warning box answers itself.
    const fs::path loud = makeHome("clipping", "8");
    const fs::path clipped = loud / "out" / "clipped.tvx";
    const Outcome c = runProgram({"/F", QString::fromStdString(clipped.string()), "/R"}, offscreenHome(loud));
    ASSERT_TRUE(c.finished) << "a clipping run kept the program alive\n" << c.err;
    EXPECT_NE(c.err.find("clipping"), std::string::npos) << c.err;
    EXPECT_EQ(c.exitCode, 0) << c.err;
    EXPECT_TRUE(fs::is_regular_file(clipped));
    fs::remove_all(loud);
}

// A script reads standard error for the reason a run failed: it holds the program's own lines
// only. The platform that draws offscreen said first, for every window, that it cannot raise it
// ("This plugin does not support raise()") or pass on its size hints ("...propagateSizeHints()").
// Every line of a failed run's standard error is the program's: "Tavelo: " and a reason, or the
// lines of a reason, or a dialog that nobody could answer.
TEST(ProgramRun, AScriptedRunsStandardErrorHoldsTheProgramsReasonsOnly)
{
    const fs::path home = makeHome("reasons");
    const fs::path out = home / "config" / "tavelo.ini" / "out.tvx";
    const Outcome o = runProgram({"/F", QString::fromStdString(out.string()), "/R"}, offscreenHome(home));
    ASSERT_TRUE(o.finished) << o.err;
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_EQ(o.err.find("This plugin does not support"), std::string::npos) << o.err;
    // Started without a login session, as from a timer, the toolkit picks its own runtime folder.
    EXPECT_EQ(o.err.find("XDG_RUNTIME_DIR"), std::string::npos) << o.err;
    // Every line is one the program wrote: a reason, headed by the box it stands for.
    std::istringstream lines(o.err);
    std::string line;
    std::vector<std::string> read;
    while (std::getline(lines, line))
        read.push_back(line);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front().rfind("Tavelo: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("was not saved to '" + out.string() + "'"), std::string::npos) << o.err;
    fs::remove_all(home);
}

// Boxes wait at start (the warning that the program tunes itself, the start-up help, then the one
// saying that the setup named cannot be read); either signal ends the program with the status a
// shell expects. Without the handler the box would wait for ever: ending within the runner's
// minute is the proof, and no tighter bound is asked, since a sanitized build on a busy machine
// needs seconds just to unwind, finish the transform plan it is measuring and check for leaks.
// Boxes wait on every platform but the offscreen one, where nobody sees them: the minimal one
// stands in for a display.
TEST(ProgramRun, SignalsEndTheProgramWhileABoxWaits)
{
    const fs::path home = makeHome("signal");
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        const Outcome o = runProgram({"/M", "NoSuchSetup"},
                                     {{"TAVELO_HOME", QString::fromStdString(home.string())}, {"QT_QPA_PLATFORM", "minimal"}},
                                     60000, signalNumber);
        ASSERT_TRUE(o.caughtSignals) << "the program never caught the signals\n" << o.err;
        ASSERT_TRUE(o.finished) << "signal " << signalNumber << " did not end the program\n" << o.err;
        EXPECT_EQ(o.exitCode, 128 + signalNumber) << o.err;
        EXPECT_GE(o.millisAfterSignal, 0) << "the program ended before the signal: " << o.err;
        EXPECT_EQ(o.err.find(kTuningWarning), std::string::npos) << "the first box did not wait: " << o.err;
    }
    fs::remove_all(home);
}

// The window a measurement setup lists for the start comes back at every start as its stored
// setup left it: after a run that measured into it, and again at the next start, its temporary
// copy (what the modified mark " *" is judged by) is the stored setup byte for byte, and no box
// tells of a missing file.
TEST(ProgramRun, TheListedWindowReopensAtEveryStartAsItsStoredSetup)
{
    const fs::path home = makeHome("reopen");
    const fs::path data = home / "data";
    std::string stored;
    {
        std::ifstream in(fs::path(TAVELO_TEST_DATA) / "setups" / "view_three_plots.tvq", std::ios::binary);
        stored.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string from = "[PostProcName]\tFrequency Response";
        ASSERT_NE(stored.find(from), std::string::npos);
        stored.replace(stored.find(from), from.size(), "[PostProcName]\tListed");
        // As the program stores it: the layout's selected type is the type of the active plot,
        // the first (a frequency response).
        const std::string selected = "[PlotOpt_SelectedPlotType]\t0";
        ASSERT_NE(stored.find(selected), std::string::npos);
        stored.replace(stored.find(selected), selected.size(), "[PlotOpt_SelectedPlotType]\t4");
        fs::create_directories(data / "SetupsPostProcessing");
        std::ofstream(data / "SetupsPostProcessing" / "Listed.tvq", std::ios::binary) << stored;
    }
    writeSetup(data / "SetupsMeasurement" / "Listed.tvm", {{"[OpenWindowsOnStartup]", "Listed"}});
    const fs::path temp = data / "SetupsPostProcessing" / "temp";
    auto tempCopies = [&] {
        std::vector<std::string> texts;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(temp, ec)) {
            if (e.path().extension() != ".tvq")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    };
    // No display: a box is written to standard error and the program goes on.
    const std::map<QString, QString> env = {{"TAVELO_HOME", QString::fromStdString(home.string())}};

    const fs::path out = home / "out" / "out.wav";
    const Outcome run = runProgram({"/M", "Listed", "/F", QString::fromStdString(out.string()), "/R"}, env);
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(out)) << "the run measured nothing";
    EXPECT_EQ(run.err.find("post-processing file"), std::string::npos) << run.err;

    std::map<QString, QString> again = env;
    again["TAVELO_QUIT_AFTER_START"] = "1";
    const Outcome next = runProgram({"/M", "Listed"}, again, 30000);
    ASSERT_TRUE(next.finished) << next.err;
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.err.find("post-processing file"), std::string::npos) << next.err;
    // Whatever temporary copy the window keeps is its stored setup: no " *".
    for (const std::string& copy : tempCopies())
        EXPECT_TRUE(copy == stored) << "the window reopened changed";
    fs::remove_all(home);
}

// Scripted runs end by themselves whatever the setup keeps of the user's screen: a maximised
// stored window and the floating plot-type toolbar shown at 0,0 (the setup a user stored after
// measuring a room with MLS), as well as the shipped sweep setup. The hang this guards against
// came in some runs and not in others, so each case runs ten times: every run writes its file and
// exits 0, and into a folder that cannot be made every run exits 1 with the reason.
TEST(ProgramRun, EveryScriptedRunEndsByItselfWhateverWindowsAndBarsTheSetupKeeps)
{
    const fs::path home = makeHome("scripted");
    // A room: the direct sound, then exponentially decaying noise (RT60 0.4 s) for 0.5 s.
    const fs::path room = home / "room.wav";
    {
        constexpr int kRate = 48000, kTaps = 24000;
        std::vector<short> taps(kTaps, 0);
        taps[137] = 16384;
        uint32_t state = 7;
        for (int i = 300; i < kTaps; ++i) {
            state = state * 1664525u + 1013904223u;
            const double uniform = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
            taps[static_cast<size_t>(i)] = static_cast<short>(3000.0 * uniform * std::exp(-6.9 * i / (0.4 * kRate)));
        }
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(room.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(sf_writef_short(file, taps.data(), kTaps), kTaps);
        sf_close(file);
    }
    std::ofstream(home / "config" / "tavelo.ini", std::ios::app) << "ResponseFile1=" << room.string() << "\n";
    writeSetup(home / "data" / "SetupsMeasurement" / "MlsRoom.tvm",
               {{"[MainSeqOrder]", "16"}, {"[WindowSize_IsZoomed]", "1"}, {"[PlotTypeToolBar_Top]", "0"},
                {"[PlotTypeToolBar_Left]", "0"}, {"[PlotTypeToolBar_IsFloating]", "1"}, {"[PlotTypeToolBar_IsVisible]", "1"}});

    // A folder below a plain file cannot be made, not even by root.
    const fs::path blocked = home / "config" / "tavelo.ini";
    struct Case {
        const char* setup;
        fs::path target;
        int status;
    } cases[] = {
        {"MlsRoom", home / "out" / "mls.tvx", 0},
        {"MlsRoom", blocked / "mls.tvx", 1},
        {"Sound Cards_Default", home / "out" / "sweep.tvx", 0},
        {"Sound Cards_Default", blocked / "sweep.tvx", 1},
    };
    for (const Case& c : cases)
        for (int run = 1; run <= 10; ++run) {
            SCOPED_TRACE(std::string(c.setup) + " into " + c.target.string() + ", run " + std::to_string(run));
            std::error_code ec;
            fs::remove(c.target, ec);
            // A run takes a few seconds; the bound is wide, as a machine busy with other tests
            // may take many times that: a program that does not end never does.
            const Outcome o = runProgram({"/M", c.setup, "/F", QString::fromStdString(c.target.string()), "/R"},
                                         offscreenHome(home), 120000);
            ASSERT_TRUE(o.finished) << "the program did not exit by itself\n" << o.err;
            EXPECT_EQ(o.exitCode, c.status) << o.err;
            if (c.status == 0)
                EXPECT_TRUE(fs::is_regular_file(c.target)) << o.err;
            else
                EXPECT_NE(o.err.find("was not saved to '" + c.target.string() + "'"), std::string::npos) << o.err;
        }
    fs::remove_all(home);
}

// "/?" answers on standard output, once; without any display nobody can answer its box, so the
// program goes on at once, and says nothing on standard error (a script reads that as a
// complaint, and the box's text there was the usage a second time).
TEST(ProgramRun, UsageGoesToStandardOutputOnce)
{
    const fs::path home = makeHome("usage");
    // The bound is only how long a busy machine may take to start a sanitized program.
    for (const char* flag : {"/?", "/H"}) {
        SCOPED_TRACE(flag);
        const Outcome o = runProgram({flag}, {{"TAVELO_HOME", QString::fromStdString(home.string())}}, 60000);
        ASSERT_TRUE(o.finished) << o.err;
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.out.rfind("Usage\n\nTavelo [/M MeasSetupfile] [/R] [/F FileName]\n", 0), 0u) << o.out;
        EXPECT_NE(o.out.find("        /H: Show this help.\n"), std::string::npos);
        EXPECT_EQ(o.out, CTaveloCommandLineInfo::UsageText().str());
        EXPECT_EQ(o.err, "");
    }
    fs::remove_all(home);
}

// A new account: no profile, no data folder, not even ~/.local. The first start copies the
// default setups, and the one box it shows is the warning that the program tunes itself. With no
// display nobody could answer it: it says itself on standard error and the program goes on to
// leave by itself. So it does where a script names the offscreen platform itself: there the box
// waited, and the splash's clock deleted it under the start ("double free or corruption").
TEST(ProgramRun, FirstStartOnANewAccountCopiesTheSetupsAndWarnsOfTheTuningOnly)
{
    const struct {
        const char* what;
        std::map<QString, QString> env;
        QStringList args;
    } cases[] = {
        {"no display", {}, {}},
        // In a desktop's session: a display is there, and the script asks not to use it.
        {"offscreen named", {{"DISPLAY", ":7319"}, {"QT_QPA_PLATFORM", "offscreen"}}, {}},
        {"offscreen named on the command line", {{"DISPLAY", ":7319"}}, {"-platform", "offscreen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = fs::temp_directory_path() / ("tavelo-newaccount-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        std::map<QString, QString> env = c.env;
        env["HOME"] = QString::fromStdString(home.string());
        env["TAVELO_QUIT_AFTER_START"] = "1";
        // Leaving waits for the tuning's current plan, which a busy machine gives little time: the
        // bound is wide, as a box that waits never ends.
        const Outcome o = runProgram(c.args, env, 120000);
        ASSERT_TRUE(o.finished) << "a box waited at the first start\n" << o.err;
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err, std::string("Tavelo: ") + kTuningWarning + "\n");
        EXPECT_TRUE(
            fs::is_regular_file(home / ".local" / "share" / "tavelo" / "SetupsMeasurement" / "Sound Cards_Default.tvm"));
        EXPECT_TRUE(fs::is_regular_file(home / ".config" / "tavelo" / "tavelo.ini"));
        fs::remove_all(home);
    }
}

// The program the tests start runs under the sanitizers' options of the test's own run: under
// others a leak that the run's suppressions name (a toolkit library's own) would fail it, now
// and then. Each variable's option is seen to act: the runtime's start-up words (verbosity) go to
// a file named after the variable (log_path), which the runtime makes only when it read that.
// Only a sanitized program has a runtime that reads them.
TEST(ProgramRun, TheSanitizersOptionsOfTheTestReachTheProgram)
{
#if defined(__SANITIZE_ADDRESS__)
    const fs::path home = makeHome("sanitizers");
    for (const std::string variable : {"ASAN_OPTIONS", "LSAN_OPTIONS"}) {
        SCOPED_TRACE(variable);
        // The test's own options, with the two added for this one start, and as they were after it.
        struct Restore {
            std::string name;
            std::optional<std::string> was;
            ~Restore() { was ? setenv(name.c_str(), was->c_str(), 1) : unsetenv(name.c_str()); }
        };
        const char* given = std::getenv(variable.c_str());
        const Restore restore{variable, given ? std::optional<std::string>(given) : std::nullopt};
        const fs::path log = home / "out" / variable;
        const std::string added = "verbosity=1:log_path=" + log.string();
        setenv(variable.c_str(), (restore.was && !restore.was->empty() ? *restore.was + ":" + added : added).c_str(), 1);
        const Outcome o = runProgram({"/?"}, {{"TAVELO_HOME", QString::fromStdString(home.string())}}, 60000);
        ASSERT_TRUE(o.finished) << o.err;
        EXPECT_EQ(o.exitCode, 0) << o.err;
        // The runtime names the file after the process: "<log_path>.<pid>".
        std::vector<std::string> logs;
        for (const auto& entry : fs::directory_iterator(home / "out"))
            if (entry.path().filename().string().rfind(variable + ".", 0) == 0 && fs::file_size(entry.path()) > 0)
                logs.push_back(entry.path().filename().string());
        EXPECT_EQ(logs.size(), 1u) << "the program ran without the test's " << variable;
    }
    fs::remove_all(home);
#else
    GTEST_SKIP() << "only a sanitized program reads the sanitizers' options";
#endif
}

#endif
