#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <random>

// The randomized tests run from fixed seeds by default, so that every
// `make test` makes the same run. RUVUD_SOAK=1 (what `make soak` sets) asks
// for fresh seeds and longer runs. A seed given in a test's own variable
// replays that run, soak or not.
namespace TestSeed {

inline bool soak()
{
    return qEnvironmentVariableIntValue("RUVUD_SOAK") != 0;
}

// The seed in `variable` when it is set; otherwise a fresh one in a soak run
// and `fixed` in an ordinary one.
inline std::uint64_t seed(const char* variable, std::uint64_t fixed)
{
    if (qEnvironmentVariableIsSet(variable)) {
        bool ok = false;
        const std::uint64_t given = qgetenv(variable).trimmed().toULongLong(&ok);
        if (!ok)
            qFatal("%s=%s is not a seed (a whole number from 0 to 2^64-1)", variable,
                qgetenv(variable).constData());
        return given;
    }
    if (!soak())
        return fixed;
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

// `normal` in an ordinary run, `soaked` in a soak run.
template <class T> T scaled(T normal, T soaked)
{
    return soak() ? soaked : normal;
}

} // namespace TestSeed
