// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Game folders made at test time for the follow-up window: journals in their profile folder and in its
// archives, the window's dialogs answering at once.

#include "journal/journal_format.h"
#include "journal/profile_store.h"
#include "suivi/suivi_window.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <map>

namespace journal_folders {

// A session of one won game that began at `start` (seconds from midnight) and lasted a minute.
inline QByteArray wonSession(int start)
{
    const auto at = [&](int seconds, QStringView text) {
        return QTime(0, 0).addSecs(start + seconds).toString(QStringLiteral("HH:mm:ss"))
            + QStringLiteral(" - ") + text.toString();
    };
    return ProfileStore::encodeJournal({ at(0, JournalEvent::Start), at(50, JournalEvent::Check),
        VerdictLine::Correct.toString(), at(53, JournalEvent::NewGame), at(60, JournalEvent::FinalCheck),
        at(60, JournalEvent::Check), VerdictLine::Empty.toString(), at(60, JournalEvent::End) });
}

// A day of March 2024 at an hour.
inline QDateTime march(int day, int hour = 10)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

// The index of the sessions a game folder keeps (seances.txt), as given.
inline void writeIndex(const QString &gameFolder, const QByteArray &bytes)
{
    QFile file(QDir(gameFolder).filePath(QStringLiteral("seances.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// kolVUS-profil-n.txt in folder (made if missing), saved at `saved`, its session begun a minute before.
inline void writeJournal(const QString &folder, int n, const QDateTime &saved)
{
    QVERIFY(QDir().mkpath(folder));
    const QByteArray bytes = wonSession(saved.time().msecsSinceStartOfDay() / 1000 - 60);
    QFile file(QDir(folder).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush()); // else closing writes again and sets the time to now
    QVERIFY(file.setFileTime(saved, QFileDevice::FileModificationTime));
}

// Every entry under a folder with its bytes and modification time, to check that nothing was written.
inline std::map<QString, std::pair<QByteArray, QDateTime>> snapshot(const QString &folder)
{
    std::map<QString, std::pair<QByteArray, QDateTime>> entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
        QByteArray bytes;
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
        }
        entries[it.filePath()] = { bytes, it.fileInfo().lastModified() };
    }
    return entries;
}

// The window's dialogs answer at once and its errors are recorded.
struct Seams
{
    QStringList errors;
    QString saveAnswer;

    SuiviOptions options(const QString &folder)
    {
        SuiviOptions options;
        options.folder = folder;
        options.chooseFolder = [](QWidget *, const QString &) { return QString(); };
        options.chooseSaveFile = [this](QWidget *, const QString &) { return saveAnswer; };
        options.showError = [this](QWidget *, const QString &message) { errors << message; };
        return options;
    }
};

// The cells of the given columns of a row as shown, "|" between.
inline QString cells(const QAbstractItemModel *model, int row, const QList<int> &columns)
{
    QStringList texts;
    for (const int column : columns) {
        texts << model->index(row, column).data().toString();
    }
    return texts.join(u'|');
}

// The lines of a CSV export, without the byte-order mark and line ends.
inline QStringList csvLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace journal_folders
