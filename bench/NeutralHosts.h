#pragma once
// A benchmark runs the libraries without the program: the hosts they call answer neutrally, as
// in the tests (a call with none installed would stop the benchmark). Define
// TAVELO_BENCH_DOCUMENT_HOST and TAVELO_BENCH_SETUPS_HOST before including it where the document
// library and the setups are linked.
#include "../tests/EngineHostBase.h"
#include "../tests/ProgramContextBase.h"
#ifdef TAVELO_BENCH_DOCUMENT_HOST
#include "../tests/DocumentHostBase.h"
#endif
#ifdef TAVELO_BENCH_SETUPS_HOST
#include "../tests/SetupsHostBase.h"
#endif

[[maybe_unused]] inline const bool tavelo_benchNeutralHosts = [] {
    EngineHostBase::InstallNeutral();
    ProgramContextBase::InstallNeutral();
#ifdef TAVELO_BENCH_DOCUMENT_HOST
    DocumentHostBase::InstallNeutral();
#endif
#ifdef TAVELO_BENCH_SETUPS_HOST
    SetupsHostBase::InstallNeutral();
#endif
    return true;
}();
