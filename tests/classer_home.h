// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A home folder of its own for a test of ~/Classer: `folder` is its Classer (not made), and the user's data
// folder, which holds the system's trash, is pointed inside it (not made yet, as on a new account) for as
// long as it lives, so that no test ever fills the real trash.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

struct ClasserHome
{
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("Classer"));
    QByteArray previousData = qgetenv("XDG_DATA_HOME");

    ClasserHome() { qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toLocal8Bit()); }
    ~ClasserHome() { qputenv("XDG_DATA_HOME", previousData); }
    ClasserHome(const ClasserHome &) = delete;
    ClasserHome &operator=(const ClasserHome &) = delete;

    // The trash cannot be made: its data folder would be under a file.
    void breakTheTrash() const
    {
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("blocker/share")).toLocal8Bit());
    }
    // Where the trash keeps an entry of that name.
    QString trashed(const QString &name) const
    {
        return dir.filePath(QStringLiteral("share/Trash/files/") + name);
    }
};

// ~/Classer with `count` journals of distinct bytes and dates in its profile folder, and entries beside them
// that are not profile files.
struct JournalHome : ClasserHome
{
    QDir profil { folder + QStringLiteral("/personnalisation/profil") };
    QStringList others { QStringLiteral("notes.txt"), QStringLiteral("kolVUS-profil-0.txt"),
        QStringLiteral("kolVUS-profil-07.txt"), QStringLiteral("kolVUS-profil-5.txt~") };

    explicit JournalHome(int count)
    {
        QDir().mkpath(profil.path());
        QDir().mkpath(folder + QStringLiteral("/images"));
        for (int n = 1; n <= count; ++n) {
            write(profil.filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n)), n);
        }
        for (const QString &name : others) {
            write(profil.filePath(name), 0);
        }
        // A folder bearing a journal's name is no journal.
        profil.mkdir(QStringLiteral("kolVUS-profil-%1.txt").arg(count + 1));
    }
    static QByteArray bytesOf(int n)
    {
        return QByteArray("09:00:01 - D\xe9"
                          "but\r\n")
            .repeated(n + 1);
    }
    static QDateTime dateOf(int n) { return QDateTime(QDate(2026, 9, 1), QTime(8, 0)).addSecs(3600 * n); }
    static void write(const QString &path, int n)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(n));
        file.flush();
        QVERIFY(file.setFileTime(dateOf(n), QFileDevice::FileModificationTime));
    }
    // Every journal 1 … count is in `where`, with its bytes and date.
    static void verifyJournals(const QDir &where, int count)
    {
        const QRegularExpression journalName(QStringLiteral("^kolVUS-profil-[1-9][0-9]*\\.txt$"));
        QCOMPARE(where.entryList(QDir::Files).filter(journalName).size(), count);
        for (int n = 1; n <= count; ++n) {
            const QString path = where.filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n));
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            QCOMPARE(file.readAll(), bytesOf(n));
            QCOMPARE(QFileInfo(path).lastModified(), dateOf(n));
        }
    }
    void verifyOthersStay() const
    {
        for (const QString &name : others) {
            QVERIFY2(QFileInfo(profil.filePath(name)).isFile(), qPrintable(name));
        }
    }
    QStringList archives() const
    {
        return QDir(folder + QStringLiteral("/personnalisation/archives"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};
