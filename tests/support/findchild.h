#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of `root` with the given object name; a missing control ends the
// test at once with its name, rather than crashing on a null pointer later.
template <class T> T* namedChild(const QObject& root, const QString& name)
{
    T* found = root.findChild<T*>(name);
    if (found == nullptr)
        qFatal("no control named %s", qPrintable(name));
    return found;
}
