// The main of every benchmark program: the program's log goes into a temporary folder of its own,
// then the benchmarks run.
#include "support/ProgramLog.h"

#include <benchmark/benchmark.h>

#include <filesystem>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const TestSupport::ProgramLog log(std::filesystem::path(argv[0]).filename().string(), true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
