#pragma once

#include <ctime>

// The monotonic clock in milliseconds: the start-up driver and its children
// read the same clock, so a child's moment can be set against its start.
inline double monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
