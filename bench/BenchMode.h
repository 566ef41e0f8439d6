// The short run of a benchmark: the test command runs every benchmark once as a test with
// KELMORA_BENCH_SHORT set, on small data and in one round, so that each keeps working as the
// program changes. A short run fails on an error or a failed check only, never on a time: its
// figures are printed as usual but mean nothing. Without the variable a benchmark measures in
// full.
#pragma once

#include <cstdlib>
#include <string>

// The variable is set.
inline bool ShortRun()
{
    static const bool run = std::getenv("KELMORA_BENCH_SHORT") != nullptr;
    return run;
}

// The full figure, or the small one in a short run.
template <class T>
T Sized(T full, T small)
{
    return ShortRun() ? small : full;
}

// Timed rounds: that many, one in a short run.
inline int Rounds(int full) { return Sized(full, 1); }
// Untimed rounds before them: that many, none in a short run.
inline int WarmUps(int full) { return Sized(full, 0); }

// The name Google Benchmark reports a benchmark of fixed iterations by ("BM_Read/iterations:5").
inline std::string IterationsName(const char *name, int iterations)
{
    return name + std::string("/iterations:") + std::to_string(iterations);
}
