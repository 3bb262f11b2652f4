// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A learner's folder of four journals made at test time for the sessions page, and the window's dialogs
// answering at once.

#include "suivi/suivi_window.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace learner_folder {

inline QByteArray w1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Four profile files as a learner's folder holds them: a won game, a file that is not a journal, a run
// stopped right after "Début", and a longer session.
inline const QByteArray wonGame
    = w1252(u"09:00:01 - Début\r\n09:00:30 - Aide\r\n09:00:35 - Aide\r\n"
            u"09:00:41 - Vérification : \r\n    incorrect\r\n09:00:50 - Aide\r\n"
            u"09:01:00 - Aide\r\n09:01:10 - Vérification : \r\n    correct incomplet\r\n"
            u"09:01:20 - Vérification : \r\n    correct\r\n09:01:23 - Nouvelle partie\r\n"
            u"09:01:30 - Aide\r\n09:02:05 - Vérification finale automatique\r\n"
            u"09:02:05 - Vérification : \r\n    vide\r\n09:02:07 - Fin\r\n");
inline const QByteArray notJournal = w1252(u"09:00:01 - Début\r\n09:00:02 - Aide") + "\x81\r\n";
inline const QByteArray stoppedShort = w1252(u"14:00:01 - Début\r\n");
inline const QByteArray longer
    = w1252(u"10:00:00 - Début\r\n10:05:00 - Vérification : \r\n    correct\r\n"
            u"10:05:03 - Nouvelle partie\r\n10:10:40 - Aide\r\n"
            u"10:10:50 - Vérification finale automatique\r\n10:10:50 - Vérification : \r\n"
            u"    incorrect\r\n10:10:50 - Fin\r\n");
inline const QString badNote = QStringLiteral(
    "L'octet 0x81 de la ligne 2 n'est pas un caractère Windows-1252 : ce n'est pas un journal du jeu.");

inline void writeProfile(const QString &folder, int n, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(QDir(folder).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A learner's folder in a temporary place: personnalisation/profil with the four files above.
class LearnerFolder
{
public:
    LearnerFolder()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("personnalisation/profil"));
        add(1, wonGame, QDateTime(QDate(2024, 3, 4), QTime(9, 2, 8)));
        add(2, notJournal, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        add(3, stoppedShort, QDateTime(QDate(2024, 3, 6), QTime(14, 0, 5)));
        add(4, longer, QDateTime(QDate(2024, 3, 7), QTime(10, 10, 51)));
    }
    QString root() const { return m_dir.path(); }
    QString profiles() const { return m_dir.filePath(QStringLiteral("personnalisation/profil")); }
    void add(int n, const QByteArray &bytes, const QDateTime &modified) const
    {
        writeProfile(profiles(), n, bytes, modified);
    }

private:
    QTemporaryDir m_dir;
};

// The dialogs answer at once and errors are recorded, so that no test waits on a person.
struct Seams
{
    QStringList errors;
    QString folderAnswer;
    QString saveAnswer;
    QString suggested;

    SuiviOptions options(const QString &folder, QSettings *settings = nullptr)
    {
        SuiviOptions options;
        options.folder = folder;
        options.settings = settings;
        options.chooseFolder = [this](QWidget *, const QString &) { return folderAnswer; };
        options.chooseSaveFile = [this](QWidget *, const QString &path) {
            suggested = path;
            return saveAnswer;
        };
        options.showError = [this](QWidget *, const QString &message) { errors << message; };
        return options;
    }
};

} // namespace learner_folder
