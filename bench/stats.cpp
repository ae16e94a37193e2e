/*
 * Runs an operation repeatedly and reduces the collected times to a median, minimum or maximum,
 * each 0 without samples.
 */
#include "stats.h"

#include <algorithm>

double Timings::median() const
{
    if (ms.isEmpty())
        return 0;
    // Sorting a copy keeps ms in run order.
    QList<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype mid = sorted.size() / 2;
    // Four samples give mid = 2, so sorted[1] and sorted[2] are averaged.
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

double Timings::min() const
{
    return ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end());
}

double Timings::max() const
{
    return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

Timings measure(int runs, const std::function<void()> &setup, const std::function<void()> &op)
{
    Timings timings;
    // With runs = 0 only the warm-up happens, and ms stays empty.
    for (int run = 0; run <= runs; ++run) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        op();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (run > 0) // the first run warms the caches up
            timings.ms.append(ms);
        else
            timings.warmUp = ms;
    }
    return timings;
}
