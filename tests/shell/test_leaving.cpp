// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "game/reponse.h"
#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

namespace {
const QString profileFile = QStringLiteral("personnalisation/profil/kolVUS-profil-1.txt");

// A working folder with two pictures, the main window on a 650 × 500 screen and a verdict window that closes
// itself within 50 ms. Each journal event is one second after the last, from 09:00:01 (the dropped
// "Nouvelle partie" of the first deal) on.
struct Run
{
    explicit Run(bool four = true)
    {
        folder.addPicture(QStringLiteral("a.bmp"));
        folder.addPicture(QStringLiteral("b.bmp"));
        FormOptions options;
        options.edition = four ? Edition::fourObjects() : Edition::threeObjects();
        options.screenSize = { 650, 500 };
        options.random = std::make_shared<ScriptedRandom>(); // deals in rank order 1 … N
        options.journal
            = Journal([time = QTime(9, 0, 0)]() mutable { return time = time.addSecs(1); }, TimeFormat());
        form = std::make_unique<TForm1>(std::move(options));
        form->setReponse(&reponse);
        form->showOnScreen(QRect(0, 0, 650, 500), false);
    }

    void placeCorrectRow()
    {
        for (int i = 0; i < form->board().objectCount(); ++i) {
            form->ImageDragDrop(form->slotBox({ Row::Target, i }), form->slotBox({ Row::Source, i }));
        }
    }

    QByteArray profileBytes(const QString &relative = profileFile) const
    {
        QFile file(folder.path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    QStringList profileFolder() const
    {
        return QDir(folder.path(QStringLiteral("personnalisation/profil")))
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    WorkingFolder folder;
    ErrorRecorder errors;
    TReponse reponse { 50 };
    QSignalSpy verdictsShown { &reponse, &QDialog::finished };
    std::unique_ptr<TForm1> form;
};

// The lines as a profile file holds them: Windows-1252 (Latin-1 covers every character here), CR LF after
// each.
QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toLatin1() + "\r\n";
    }
    return bytes;
}

// The journal of a run whose row was correct when the learner left: the final check deals again, then "Fin".
const QStringList leavingAfterACorrectRow { QStringLiteral("09:00:02 - Début"),
    QStringLiteral("09:00:03 - Vérification finale automatique"),
    QStringLiteral("09:00:04 - Vérification : "), QStringLiteral("    correct"),
    QStringLiteral("09:00:05 - Nouvelle partie"), QStringLiteral("09:00:06 - Fin") };

} // namespace

// Leaving by the exit button: the final check, "Fin", the profile file, the window closed; and a close
// request from the system, which saves nothing.
class LeavingTest : public QObject
{
    Q_OBJECT

private slots:
    void leavingWithNoActionButFin_data()
    {
        QTest::addColumn<bool>("four");
        QTest::newRow("four objects") << true;
        QTest::newRow("three objects") << false;
    }
    void leavingWithNoActionButFin()
    {
        QFETCH(bool, four);
        Run run(four);
        run.form->Quitter->click();

        QCOMPARE(run.errors.messages, QStringList());
        const QStringList journal { QStringLiteral("09:00:02 - Début"),
            QStringLiteral("09:00:03 - Vérification finale automatique"),
            QStringLiteral("09:00:04 - Vérification : "), QStringLiteral("    vide"),
            QStringLiteral("09:00:05 - Fin") };
        QCOMPARE(run.form->journal().lines(), journal);
        // Byte for byte: "é" is 0xE9, every line ends in CR LF, the check's line keeps its final space.
        QCOMPARE(run.profileBytes(),
            QByteArray("09:00:02 - D\xE9"
                       "but\r\n"
                       "09:00:03 - V\xE9"
                       "rification finale automatique\r\n"
                       "09:00:04 - V\xE9"
                       "rification : \r\n"
                       "    vide\r\n"
                       "09:00:05 - Fin\r\n"));
        QCOMPARE(run.profileFolder(), QStringList { QStringLiteral("kolVUS-profil-1.txt") });
        QCOMPARE(run.verdictsShown.size(), 1);
        QVERIFY(!run.form->isVisible());
    }

    void correctRowAtLeavingDealsBeforeFin()
    {
        Run run;
        run.placeCorrectRow();
        run.form->Quitter->click();

        QCOMPARE(run.errors.messages, QStringList());
        QCOMPARE(run.form->journal().lines(), leavingAfterACorrectRow);
        QCOMPARE(run.profileBytes(), fileBytes(leavingAfterACorrectRow));
        QCOMPARE(run.verdictsShown.size(), 1); // the smiling face showed before the end
        QCOMPARE(run.reponse.verdict(), 1);
        QVERIFY(!run.form->isVisible());
    }

    // A deal that fails after a correct final check shows its errors, and leaving goes on. The next picture
    // in line, b.bmp, is the one that fails; then a.bmp is dealt if it is still there.
    void leavingGoesOnWhenTheLastDealFails_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QStringList>("shown"); // what each error box says, in turn
        const QString failed = QStringLiteral("« images/b.bmp »");
        const QString none = QStringLiteral("Aucune image à afficher");
        QTest::newRow("pictures removed") << "emptied" << QStringList { failed, none };
        QTest::newRow("folder removed") << "folder" << QStringList { failed, none };
        QTest::newRow("next picture broken") << "broken" << QStringList { failed };
    }
    void leavingGoesOnWhenTheLastDealFails()
    {
        QFETCH(QString, loss);
        QFETCH(QStringList, shown);
        Run run;
        const QString images = run.folder.path(QStringLiteral("images"));
        if (loss == QLatin1String("emptied")) {
            QVERIFY(QFile::remove(images + "/a.bmp") && QFile::remove(images + "/b.bmp"));
        } else if (loss == QLatin1String("folder")) {
            QVERIFY(QDir(images).removeRecursively());
        } else {
            QFile file(images + "/b.bmp");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a bitmap");
        }
        run.placeCorrectRow();
        run.form->Quitter->click();

        QCOMPARE(run.errors.messages.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY2(run.errors.messages[i].contains(shown[i]), qPrintable(run.errors.messages[i]));
        }
        QCOMPARE(run.form->journal().lines(), leavingAfterACorrectRow);
        QCOMPARE(run.profileBytes(), fileBytes(leavingAfterACorrectRow));
        QVERIFY(!run.form->isVisible());
    }

    void failedSaveKeepsTheWindowAndTheJournal_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("no profil folder") << "profil";
        QTest::newRow("no personnalisation folder") << "personnalisation";
        QTest::newRow("a file bearing the profil folder's name") << "file";
    }
    void failedSaveKeepsTheWindowAndTheJournal()
    {
        QFETCH(QString, obstacle);
        Run run;
        const QDir base(run.folder.path());
        if (obstacle == QLatin1String("profil")) {
            QVERIFY(base.rmdir(QStringLiteral("personnalisation/profil")));
        } else if (obstacle == QLatin1String("personnalisation")) {
            QVERIFY(QDir(run.folder.path(QStringLiteral("personnalisation"))).removeRecursively());
        } else {
            QVERIFY(base.rmdir(QStringLiteral("personnalisation/profil")));
            QFile file(run.folder.path(QStringLiteral("personnalisation/profil")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write("pas un dossier"), 14);
        }
        run.form->Quitter->click();

        QCOMPARE(run.errors.messages.size(), 1);
        const QString message = run.errors.messages[0];
        QVERIFY2(
            message.contains(QDir::toNativeSeparators(run.folder.path(profileFile))), qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer")), qPrintable(message));
        QVERIFY(run.form->isVisible());
        const QStringList firstTry { QStringLiteral("09:00:02 - Début"),
            QStringLiteral("09:00:03 - Vérification finale automatique"),
            QStringLiteral("09:00:04 - Vérification : "), QStringLiteral("    vide"),
            QStringLiteral("09:00:05 - Fin") };
        QCOMPARE(run.form->journal().lines(), firstTry);
        // Nothing written, not even in part.
        if (obstacle == QLatin1String("file")) {
            QFile file(run.folder.path(QStringLiteral("personnalisation/profil")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("pas un dossier"));
            file.close();
            QVERIFY(file.remove());
            QVERIFY(base.mkpath(QStringLiteral("personnalisation/profil")));
        } else {
            QVERIFY(!QFileInfo::exists(run.folder.path(QStringLiteral("personnalisation/profil"))));
            QVERIFY(base.mkpath(QStringLiteral("personnalisation/profil")));
        }

        // Once the adult has made room, FIN runs the whole sequence again after the kept lines.
        run.form->Quitter->click();
        QCOMPARE(run.errors.messages.size(), 1);
        const QStringList journal = firstTry
            + QStringList { QStringLiteral("09:00:06 - Vérification finale automatique"),
                  QStringLiteral("09:00:07 - Vérification : "), QStringLiteral("    vide"),
                  QStringLiteral("09:00:08 - Fin") };
        QCOMPARE(run.form->journal().lines(), journal);
        QCOMPARE(run.profileBytes(), fileBytes(journal));
        QCOMPARE(run.verdictsShown.size(), 2);
        QVERIFY(!run.form->isVisible());
    }

    void systemCloseSavesNothing()
    {
        Run run;
        run.placeCorrectRow();
        QVERIFY(run.form->windowHandle()->close()); // the system's close command

        QVERIFY(!run.form->isVisible());
        QCOMPARE(run.errors.messages, QStringList());
        QCOMPARE(run.profileFolder(), QStringList());
        QCOMPARE(run.verdictsShown.size(), 0); // no final check
        QCOMPARE(run.form->journal().lines(), QStringList { QStringLiteral("09:00:02 - Début") });
    }
};

REGISTER_TEST(LeavingTest);
#include "test_leaving.moc"
