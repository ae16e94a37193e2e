#pragma once

#include <QElapsedTimer>
#include <QList>

#include <functional>

// The times of one operation's timed runs, in milliseconds.
struct Timings
{
    QList<double> ms;
    double warmUp = 0; // the untimed first run, for what a first run costs

    double median() const;
    double min() const;
    double max() const;
    bool isEmpty() const { return ms.isEmpty(); }
};

// Runs `setup` and then `op` once to warm up and `runs` more times, timing `op` alone.
Timings measure(int runs, const std::function<void()> &setup, const std::function<void()> &op);
