// The wizard's share of storing the temporary setup: its section and one language file per
// language for 30 steps in 3 languages, beside one raw write of the same bytes.
#define TAVELO_BENCH_DOCUMENT_HOST
#define TAVELO_BENCH_SETUPS_HOST
#include "NeutralHosts.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/StoredPath.h"
#include "setups/CMeasWizard.h"
#include "setups/CWizardStepDlg.h"

namespace {

// Both benchmarks write under this one fixed directory in the system temporary folder. Nothing
// here removes it.
const std::filesystem::path kRoot = std::filesystem::temp_directory_path() / "tavelo-bench-wizard";

// Builds a wizard of 30 steps, each with a title and a four-line text in three languages. The
// steps are deleted right after Assign while the wizard stays in use, so the code relies on Assign
// not keeping these pointers.
void makeWizard(CMeasWizard& wizard)
{
    std::vector<CWizardStepDlg*> steps;
    const std::vector<CString> languages{"en - English", "de - German", "fr - French"};
    for (int i = 0; i < 30; ++i) {
        auto* s = new CWizardStepDlg;
        s->SetLanguages(languages);
        for (const CString& l : languages) {
            s->SetTitleForLanguage(l, CString::Formatted("Step %d ", i + 1) + l);
            s->SetTextForLanguage(l, "Place the microphone 1 m from the source.\r\nPress 'Next' when ready.\r\n\r\n"
                                     "The level should read about 80 dB.");
        }
        steps.push_back(s);
    }
    wizard.Assign(steps);
    for (CWizardStepDlg* s : steps)
        delete s;
    wizard.SetLanguages(languages);
}

void BM_WizardWriteTemporary(benchmark::State& state)
{
    std::filesystem::create_directories(kRoot);
    // Points the setups root at kRoot for the wizard's file writes. The empty provider set at the
    // end undoes this.
    StoredPath::SetSetupsRootProvider([] { return kRoot.string() + "/"; });
    CMeasWizard wizard;
    makeWizard(wizard);
    WizardFiles files;
    files.setupName = "Bench";
    files.temporary = true;
    for (auto _ : state) {
        std::ostringstream os;
        // A fresh stream each iteration, so the section text does not accumulate. The language
        // files are written below the setups root, which is why the root is set.
        benchmark::DoNotOptimize(wizard.Write(os, files));
    }
    StoredPath::SetSetupsRootProvider({});
}
BENCHMARK(BM_WizardWriteTemporary)->Unit(benchmark::kMicrosecond);

// The same number of bytes written once to one file, for scale.
void BM_RawWriteOfTheSameBytes(benchmark::State& state)
{
    std::filesystem::create_directories(kRoot);
    StoredPath::SetSetupsRootProvider([] { return kRoot.string() + "/"; });
    CMeasWizard wizard;
    makeWizard(wizard);
    WizardFiles files;
    files.setupName = "Bench";
    files.temporary = true;
    std::ostringstream os;
    // One untimed write gives the size to match: the section's bytes plus the size of every file
    // it left in WizardSteps/temp.
    wizard.Write(os, files);
    size_t bytes = os.str().size();
    for (const auto& e : std::filesystem::directory_iterator(kRoot / "WizardSteps" / "temp"))
        bytes += static_cast<size_t>(e.file_size());
    // Each iteration opens raw.txt with truncation and writes all the bytes in one go.
    const std::string text(bytes, 'x');
    for (auto _ : state) {
        std::ofstream out(kRoot / "raw.txt", std::ios::binary);
        out << text;
    }
    StoredPath::SetSetupsRootProvider({});
}
BENCHMARK(BM_RawWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
