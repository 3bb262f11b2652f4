// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Follows a listed folder: the folder itself, or its parent while it is missing (to see it made again),
// and its files too, as a file written in place changes no folder. Tells once the changes have settled.
class FolderWatch : public QObject
{
    Q_OBJECT

public:
    explicit FolderWatch(QObject *parent = nullptr);

    // After a listing: the folder (or its parent) at once; the files, named from the folder, a while later.
    void follow(const QString &folder, bool listed, const QStringList &files);
    // A change seen is no longer waited for: the folder is being listed now.
    void stopWaiting() { m_settleTimer.stop(); }
    // How long a change waits for the next before changed(), and a listing before the files are followed.
    void setDelay(int milliseconds)
    {
        m_settleTimer.setInterval(milliseconds);
        m_fileTimer.setInterval(milliseconds);
    }
    // The folder and files followed now.
    QStringList paths() const { return m_watcher.directories() + m_watcher.files(); }

signals:
    void changed();

private:
    // The folder, and its files once `files` is true or they are followed already.
    void watch(bool files);

    QString m_folder;
    bool m_listed = false;
    QStringList m_files;
    QFileSystemWatcher m_watcher;
    QTimer m_settleTimer;
    QTimer m_fileTimer;
};
