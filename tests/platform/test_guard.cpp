// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include "platform/failure.h"
#include "platform/guard.h"

#include <QtTest>

// A failure escaping a handler reaches the error box once, and the program goes on.
class GuardTest : public QObject
{
    Q_OBJECT

private slots:
    // Swaps in a reporter that collects messages, then puts the one in force before back so the
    // other slots keep it; shown must list each failure once, in the order the handlers ran.
    void failuresReachTheReporter()
    {
        QStringList shown;
        const ErrorReporter previous = setErrorReporter([&](const QString &message) { shown << message; });
        bool after = false;
        // A failure raised with fail() reaches the reporter with its text unchanged, accents
        // included.
        guarded([] { fail(QStringLiteral("Impossible d'afficher l'image « a.bmp »")); });
        // A standard exception not raised through fail() reaches the reporter too, as its what()
        // text.
        guarded([] { throw std::runtime_error("plain"); });
        // Runs only if the two failures above neither ended the program nor stopped later guarded
        // calls.
        guarded([&] { after = true; });
        setErrorReporter(previous);
        QCOMPARE(shown,
            (QStringList {
                QStringLiteral("Impossible d'afficher l'image « a.bmp »"), QStringLiteral("plain") }));
        QVERIFY(after);
    }

    // fail() leaves the handler at once, so "three" is never added and only "deux" is reported.
    void laterStepsOfTheFailedHandlerDoNotRun()
    {
        QStringList shown;
        const ErrorReporter previous = setErrorReporter([&](const QString &message) { shown << message; });
        QStringList steps;
        guarded([&] {
            steps << "one";
            fail(QStringLiteral("deux"));
            steps << "three";
        });
        setErrorReporter(previous);
        QCOMPARE(steps, QStringList { "one" });
        QCOMPARE(shown, QStringList { "deux" });
    }

    void standardBoxIsCriticalWithTheTitle()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Classer des objets"));
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box is modal, so guarded() waits inside its event loop; this zero timer fires within
        // that loop, reads the box and accepts it so that guarded() returns.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        // Blocks until the timer above accepts the box.
        guarded([] { fail(QStringLiteral("Aucune image")); });
        QCOMPARE(title, QStringLiteral("Classer des objets"));
        QCOMPARE(text, QStringLiteral("Aucune image"));
        QCOMPARE(icon, QMessageBox::Critical);
    }
};

REGISTER_TEST(GuardTest);
#include "test_guard.moc"
