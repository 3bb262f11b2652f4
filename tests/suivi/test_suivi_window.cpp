// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/picture_folder_model.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/sessions/learner_folder.h"
#include "suivi/sessions_view.h"
#include "suivi/start_folder.h"

#include <QImage>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

using namespace learner_folder;

class SuiviWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // The Fichier menu and the status bar belong to the page shown: on the pictures page, F5 lists the
    // pictures again and Ctrl+O asks for a folder of pictures; the journals are left as they were.
    void menuAndStatusFollowThePageShown()
    {
        // The learner folder starts with three sessions, as the first status message checked below
        // shows.
        LearnerFolder learner;
        QTemporaryDir pictures;
        QTemporaryDir otherPictures;
        const auto writePicture = [](const QString &path) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(path, "BMP"));
        };
        writePicture(QDir(pictures.path()).filePath(QStringLiteral("a.bmp")));
        Seams seams;
        SuiviOptions options = seams.options(learner.profiles());
        options.picturesFolder = pictures.path();
        QString picturesAnswer;
        // The lambda captures picturesAnswer by reference, so setting it later changes what the
        // pictures folder dialog answers.
        options.choosePicturesFolder = [&](QWidget *, const QString &) { return picturesAnswer; };
        SuiviWindow window(std::move(options));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Kept so the sessions page's message can be compared again once the sessions tab is
        // shown.
        const QString sessionsStatus = window.statusBar()->currentMessage();
        QVERIFY2(sessionsStatus.startsWith(QStringLiteral("3 séances lues")), qPrintable(sessionsStatus));

        auto *pages = qobject_cast<QTabWidget *>(window.centralWidget());
        QVERIFY(pages);
        pages->setCurrentWidget(window.findChild<PicturesPage *>());
        QCOMPARE(window.statusBar()->currentMessage(), QString());
        PictureFolderModel &model = *window.findChild<PictureFolderModel *>();
        // A one-hour delay keeps the folder from refreshing itself during the test. The second
        // picture can then appear only through F5.
        window.findChild<PictureFolder *>()->setRefreshDelay(
            60 * 60 * 1000); // only F5 lists the folder again
        QCOMPARE(model.rowCount(), 1);
        // A picture and a session are both added before F5. The pictures list grows to 2, while
        // the sessions proxy stays at 4, proving F5 reached the pictures page alone.
        writePicture(QDir(pictures.path()).filePath(QStringLiteral("b.bmp")));
        learner.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(view.proxy->rowCount(), 4);

        // If Ctrl+O opened the sessions' folder dialog instead, this answer would switch the
        // sessions folder, and the check on view.page->folder() would fail.
        seams.folderAnswer = learner.root(); // would be the wrong dialog
        picturesAnswer = otherPictures.path();
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window.findChild<PicturesPage *>()->folder(), otherPictures.path());
        QCOMPARE(view.page->folder(), learner.profiles());
        // The table of sessions is not shown: nothing to export.
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(seams.suggested, QString());
        QCOMPARE(window.statusBar()->currentMessage(), QString());

        // Back on the sessions: their own message, and the menu acts on them again.
        pages->setCurrentIndex(0);
        QCOMPARE(window.statusBar()->currentMessage(), sessionsStatus);
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(view.read());
        // The session added earlier is now read: the proxy goes from 4 to 5 rows, and the status
        // reports 4 sessions.
        QCOMPARE(view.proxy->rowCount(), 5);
        QVERIFY2(window.statusBar()->currentMessage().startsWith(QStringLiteral("4 séances lues")),
            qPrintable(window.statusBar()->currentMessage()));
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!seams.suggested.isEmpty());
        QCOMPARE(window.findChild<PicturesPage *>()->folder(), otherPictures.path());
        QVERIFY(seams.errors.isEmpty());
    }

    // Order of choice: the "personnalisation/profil" folder under the working directory if it
    // exists, else the remembered folder if it exists, else that own path even when it is missing.
    void startFolder_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::addColumn<bool>("rememberedExists");
        QTest::addColumn<QString>("expected"); // "own" or "remembered"

        QTest::newRow("the working directory's first") << true << true << "own";
        QTest::newRow("else the one remembered") << false << true << "remembered";
        QTest::newRow("remembered one gone") << false << false << "own";
    }

    void startFolder()
    {
        QFETCH(bool, ownFolder);
        QFETCH(bool, rememberedExists);
        QFETCH(QString, expected);

        QTemporaryDir working;
        QTemporaryDir other;
        const QString own = QDir(working.path()).filePath(QStringLiteral("personnalisation/profil"));
        if (ownFolder) {
            QVERIFY(QDir().mkpath(own));
        }
        const QString remembered = QDir(other.path()).filePath(QStringLiteral("profils"));
        if (rememberedExists) {
            QVERIFY(QDir().mkpath(remembered));
        }
        // The settings live in a temporary INI file, so the user's real settings are neither read
        // nor changed.
        QSettings settings(other.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.setValue(QLatin1String(SessionsPage::settingsKey), remembered);
        // The leading :: calls the free function, which this slot of the same name would otherwise
        // hide.
        QCOMPARE(::startFolder(SessionsPage::ownFolder(working.path()), &settings, SessionsPage::settingsKey),
            expected == u"own" ? own : remembered);
    }

    void remembersTheChosenFolder()
    {
        LearnerFolder first;
        LearnerFolder second;
        second.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        QTemporaryDir elsewhere;
        QSettings settings(elsewhere.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        Seams seams;
        SuiviWindow window(seams.options(first.profiles(), &settings));
        const SessionsView view(window);
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 4);

        // An empty answer acts as a cancelled dialog: the folder and the sessions read stay as
        // they were.
        seams.folderAnswer.clear(); // cancelled: nothing changes
        view.page->chooseFolder();
        QVERIFY(view.read());
        QCOMPARE(view.page->folder(), first.profiles());

        seams.folderAnswer = second.profiles();
        view.page->chooseFolder();
        QVERIFY(view.read());
        QCOMPARE(view.page->folder(), second.profiles());
        QCOMPARE(view.proxy->rowCount(), 5);
        // The chosen folder is written under settingsKey, which startFolder reads on a later
        // start.
        QCOMPARE(settings.value(QLatin1String(SessionsPage::settingsKey)).toString(), second.profiles());
    }
};

REGISTER_TEST(SuiviWindowTest);
#include "test_suivi_window.moc"
