#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// Fresh empty folders for a child run that must store nothing: its home, its
// desktop configuration, data, cache and state folders, its runtime folder,
// its temporary folder and a working folder; the environment that points the
// run at them; and afterwards, everything the run left there.
class EmptyFolders
{
public:
    EmptyFolders()
        : m_dir(m_root.path())
    {
        m_valid = m_root.isValid();
        for (const char* folder : Names)
            m_valid = m_valid && m_dir.mkdir(QLatin1String(folder));
        m_valid = m_valid
            && QFile::setPermissions(path("runtime"),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    bool isValid() const { return m_valid; }

    QString path(const char* folder) const { return m_dir.filePath(QLatin1String(folder)); }

    // The system's environment with every folder a program may store in
    // pointed here.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), path("state"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        return env;
    }

    // Every entry below the folders, relative to their root ("cache/x"),
    // sorted; the folders themselves are not listed.
    QStringList leftovers() const
    {
        QStringList entries;
        QDirIterator it(m_root.path(),
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = m_dir.relativeFilePath(it.next());
            if (relative.contains(u'/'))
                entries << relative;
        }
        entries.sort();
        return entries;
    }

    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

private:
    static constexpr const char* Names[]
        = { "home", "config", "data", "cache", "state", "runtime", "tmp", "work" };

    QTemporaryDir m_root;
    QDir m_dir;
    bool m_valid = false;
};
