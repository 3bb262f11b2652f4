// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/folder_watch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

// Keeps a QFileSystemWatcher on one folder, or on its parent while the folder is missing, and
// turns the watcher's bursts into a single changed() signal. Each directory or file change
// restarts a single-shot settle timer, so changed() fires once 300 ms pass with no further change.
// follow records the listing and watches the folder at once; the file timer later calls
// watch(true) to add every file. watch compares the wanted paths with those watched and removes
// and adds only the difference.
FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(300);
    connect(&m_settleTimer, &QTimer::timeout, this, &FolderWatch::changed);
    // A copy in progress changes the folder, then the file many times: one listing once it settles.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    // Watching each file costs some milliseconds a hundred files: done once the list has shown.
    m_fileTimer.setSingleShot(true);
    m_fileTimer.setInterval(200);
    connect(&m_fileTimer, &QTimer::timeout, this, [this] { watch(true); });
}

void FolderWatch::follow(const QString &folder, bool listed, const QStringList &files)
{
    m_folder = folder;
    m_listed = listed;
    m_files = files;
    watch(false);
    m_fileTimer.start();
}

void FolderWatch::watch(bool files)
{
    QStringList wanted;
    if (m_listed) {
        wanted << m_folder;
        const QDir dir(m_folder);
        const QStringList watchedFiles = m_watcher.files();
        const QSet<QString> watching(watchedFiles.begin(), watchedFiles.end());
        for (const QString &name : std::as_const(m_files)) {
            const QString path = dir.filePath(name);
            // Until the file timer fires, only files watched already stay wanted, so a new listing
            // keeps those and adds the rest later.
            if (files || watching.contains(path)) {
                wanted << path;
            }
        }
    } else if (const QString parent = QFileInfo(m_folder).absolutePath(); QFileInfo(parent).isDir()) {
        wanted << parent;
    }
    QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList unwanted;
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    for (const QString &path : std::as_const(watched)) {
        if (!wantedSet.contains(path)) {
            unwanted << path;
        }
    }
    if (!unwanted.isEmpty()) {
        m_watcher.removePaths(unwanted);
    }
    const QSet<QString> watchedSet(watched.begin(), watched.end());
    QStringList added;
    for (const QString &path : std::as_const(wanted)) {
        if (!watchedSet.contains(path)) {
            added << path;
        }
    }
    if (!added.isEmpty()) {
        m_watcher.addPaths(added);
    }
}
