#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

// The file names of the shared objects mapped into a process (its maps file;
// this process's by default) that `wanted` accepts, each once, in the order
// they are mapped.
template <typename Wanted> QStringList mappedLibraries(const QString& mapsFile, Wanted wanted)
{
    QFile maps(mapsFile);
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("(cannot read %1)").arg(mapsFile) };
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.lastIndexOf('/');
        if (slash < 0)
            continue;
        const QByteArray name = line.mid(slash + 1);
        if (wanted(name) && !found.contains(QString::fromLocal8Bit(name)))
            found << QString::fromLocal8Bit(name);
    }
    return found;
}

template <typename Wanted> QStringList mappedLibraries(Wanted wanted)
{
    return mappedLibraries(QStringLiteral("/proc/self/maps"), wanted);
}

// The OpenGL driver: Mesa's drivers and the compiler they load, on X11 (GLX)
// and on Wayland (EGL).
inline QStringList mappedGlDriver()
{
    return mappedLibraries([](const QByteArray& name) {
        return name.contains("_dri.so") || name.startsWith("libLLVM")
            || name.startsWith("libEGL_mesa") || name.startsWith("libGLX_mesa")
            || name.startsWith("libgallium");
    });
}
