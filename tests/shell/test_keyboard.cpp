// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "shown_board.h"

#include "game/reponse.h"

#include <QtTest>

namespace {
// Whether the image shows a dotted 1-pixel frame in `colour` along `frame`'s outline: every other pixel
// from its top-left corner in that colour, the ones between in another.
bool dottedFrame(const QImage &image, QRect frame, QColor colour)
{
    // The top and bottom rows run the full width, and the side columns skip both corners, which
    // the rows already hold. A 10×6 frame gives 20 + 8 = 28 points.
    QList<QPoint> outline;
    for (int x = frame.left(); x <= frame.right(); ++x) {
        outline << QPoint(x, frame.top()) << QPoint(x, frame.bottom());
    }
    for (int y = frame.top() + 1; y < frame.bottom(); ++y) {
        outline << QPoint(frame.left(), y) << QPoint(frame.right(), y);
    }
    return std::ranges::all_of(outline, [&](QPoint p) {
        // The parity of the distance from the top-left corner picks the dots. A dot must be
        // exactly `colour` and a gap must be any other colour, so a solid frame fails as well as a
        // missing one.
        const bool dot = (p.x() - frame.left() + p.y() - frame.top()) % 2 == 0;
        return (image.pixelColor(p) == colour) == dot;
    });
}
} // namespace

// The main window's keyboard, key by key, as the system delivers keys to the window.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focusedAfter");
        QTest::addColumn<QString>("clicked"); // the button the key clicked, if any
        // Modifiers travel as int because the data column is declared int, and are cast back to
        // Qt::KeyboardModifiers when the key is sent.
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        // Leaving clicked empty means the key must click no button at all.
        const auto row = [](const char *name, const char *focused, int key, int modifiers, const char *after,
                             const char *clicked = "") {
            QTest::newRow(name) << QString::fromLatin1(focused) << key << modifiers
                                << QString::fromLatin1(after) << QString::fromLatin1(clicked);
        };
        // Tab cycles Button1, BitBtn1, Quitter, Aide and back to Button1. Backtab runs the same
        // cycle backwards.
        row("Tab from Button1", "Button1", Qt::Key_Tab, none, "BitBtn1");
        row("Tab from BitBtn1", "BitBtn1", Qt::Key_Tab, none, "Quitter");
        row("Tab from Quitter", "Quitter", Qt::Key_Tab, none, "Aide");
        row("Tab from Aide", "Aide", Qt::Key_Tab, none, "Button1");
        row("Shift+Tab from Button1", "Button1", Qt::Key_Backtab, shift, "Aide");
        row("Shift+Tab from Aide", "Aide", Qt::Key_Backtab, shift, "Quitter");
        row("Shift+Tab from Quitter", "Quitter", Qt::Key_Backtab, shift, "BitBtn1");
        row("Shift+Tab from BitBtn1", "BitBtn1", Qt::Key_Backtab, shift, "Button1");
        // Tab sent with Shift held behaves like Backtab.
        row("Tab with Shift held", "BitBtn1", Qt::Key_Tab, shift, "Button1");
        // The arrow keys cycle among BitBtn1, Quitter and Aide only, wrapping at both ends;
        // Button1 is not in that cycle.
        row("Right from BitBtn1", "BitBtn1", Qt::Key_Right, none, "Quitter");
        row("Down from Quitter", "Quitter", Qt::Key_Down, none, "Aide");
        row("Right from Aide wraps", "Aide", Qt::Key_Right, none, "BitBtn1");
        row("Left from BitBtn1 wraps", "BitBtn1", Qt::Key_Left, none, "Aide");
        row("Up from Aide", "Aide", Qt::Key_Up, none, "Quitter");
        row("Left from Quitter", "Quitter", Qt::Key_Left, none, "BitBtn1");
        // From Button1 the arrows go into the panels: Right reaches Panel5, Left wraps to Panel8,
        // and Up from Panel5 comes back to Button1.
        row("Right from Button1", "Button1", Qt::Key_Right, none, "Panel5");
        row("Down from Panel5", "Panel5", Qt::Key_Down, none, "Panel6");
        row("Left from Button1 wraps", "Button1", Qt::Key_Left, none, "Panel8");
        row("Up from Panel5", "Panel5", Qt::Key_Up, none, "Button1");
        row("Tab from a panel", "Panel5", Qt::Key_Tab, none, "BitBtn1");
        // Enter and Space on a panel keep the focus and click nothing.
        row("Enter on a panel", "Panel5", Qt::Key_Return, none, "Panel5");
        row("Space on a panel", "Panel5", Qt::Key_Space, none, "Panel5");
        row("Enter on Aide", "Aide", Qt::Key_Return, none, "Aide", "Aide");
        row("keypad Enter on Aide", "Aide", Qt::Key_Enter, Qt::KeypadModifier, "Aide", "Aide");
        row("Space on Aide", "Aide", Qt::Key_Space, none, "Aide", "Aide");
        row("Space on BitBtn1", "BitBtn1", Qt::Key_Space, none, "BitBtn1", "BitBtn1");
        row("Enter on Button1", "Button1", Qt::Key_Return, none, "Button1", "Button1");
        // Escape, an Alt letter with no accelerator, and a plain letter all leave the focus where
        // it was and click nothing.
        row("Escape on Aide", "Aide", Qt::Key_Escape, none, "Aide");
        row("Escape on Button1", "Button1", Qt::Key_Escape, none, "Button1");
        row("no accelerator", "Quitter", Qt::Key_A, Qt::AltModifier, "Quitter");
        row("a letter", "Quitter", Qt::Key_F, none, "Quitter");
    }
    void keys()
    {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusedAfter);
        QFETCH(QString, clicked);
        ShownBoard board;
        QVERIFY(board.makeActive());
        // Button1 must hold the focus once the window is active, before the test moves it.
        QCOMPARE(QApplication::focusWidget(), board.form->Button1); // the focus at start
        board.control(focused)->setFocus();
        QCOMPARE(QApplication::focusWidget(), board.control(focused));
        const QStringList buttons { "Button1", "BitBtn1", "Quitter", "Aide" };
        // The spies are kept in the same order as `buttons`, so spies[i] watches buttons[i].
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QString &name : buttons) {
            spies.push_back(std::make_unique<QSignalSpy>(
                qobject_cast<QAbstractButton *>(board.control(name)), &QAbstractButton::clicked));
        }
        const QStringList journal = board.form->journal().lines();

        // The key is sent to the window, not to the focused control, as the system delivers it.
        QTest::keyClick(board.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QWidget *after = QApplication::focusWidget();
        // "nothing" stands in for a lost focus, so the failure message shows a name either way.
        QCOMPARE(after ? after->objectName() : QStringLiteral("nothing"), focusedAfter);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QVERIFY2(spies[i]->count() == (buttons[i] == clicked ? 1 : 0), qPrintable(buttons[i]));
        }
        // Aide's click is its handler's: one "Aide" line more; no other key writes anything.
        const QStringList lines = board.form->journal().lines();
        // A click of Aide must add exactly one line ending in " - Aide". With no click the journal
        // must stay unchanged; clicks of the other buttons leave it unchecked.
        if (clicked == QLatin1String("Aide")) {
            QCOMPARE(lines.size(), journal.size() + 1);
            QVERIFY(lines.last().endsWith(QLatin1String(" - Aide")));
        } else if (clicked.isEmpty()) {
            QCOMPARE(lines, journal);
        }
        QVERIFY(board.form->isVisible());
        QCOMPARE(board.errors.messages, QStringList());
    }

    // The window is full screen where a window manager grants it, frameless and on top.
    void fullScreenAndOnTop()
    {
        ShownBoard board;
        // The window is shown on a 650 × 500 screen rectangle.
        board.form->showOnScreen(QRect(0, 0, 650, 500));
        QVERIFY(board.form->windowState() & Qt::WindowFullScreen);
        QVERIFY(!(board.form->windowState() & Qt::WindowMaximized));
        QVERIFY(board.form->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(board.form->windowFlags() & Qt::WindowStaysOnTopHint);
        // It takes the keyboard itself, Button1 focused.
        QTRY_COMPARE(QApplication::activeWindow(), board.form.get());
        QCOMPARE(QApplication::focusWidget(), board.form->Button1);
    }

    // After each face the keyboard is the main window's again, on the control that had it: a second
    // check by keys alone.
    void focusComesBackAfterEachFace()
    {
        ShownBoard board;
        TReponse reponse(50);
        // The form is given this face to show when BitBtn1 is clicked.
        board.form->setReponse(&reponse);
        QVERIFY(board.makeActive());
        QCOMPARE(QApplication::focusWidget(), board.form->Button1);
        QTest::keyClick(board.window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), board.form->BitBtn1);
        // The check runs twice, so the focus has to come back after the second face as well as the
        // first.
        for (int check = 1; check <= 2; ++check) {
            QTest::keyClick(board.window(), Qt::Key_Return); // returns once the face has closed
            QVERIFY(!reponse.isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), board.form.get());
            QCOMPARE(QApplication::focusWidget(), board.form->BitBtn1);
        }
        // Each Return wrote exactly one verification line.
        QCOMPARE(board.form->journal().lines().filter(QStringLiteral(" - Vérification : ")).size(), 2);
    }

    // The focused button shows a dotted frame in the text colour inside its bevel; the others none.
    void focusFrameOnTheFocusedButtonOnly()
    {
        ShownBoard board;
        QVERIFY(board.makeActive());
        // Button1 is not among these three, so its frame is not checked here.
        BitmapButton *buttons[] = { board.form->BitBtn1, board.form->Aide, board.form->Quitter };
        for (BitmapButton *focused : buttons) {
            focused->setFocus(Qt::TabFocusReason);
            for (BitmapButton *button : buttons) {
                const QImage image = button->grab().toImage();
                const QColor text = button->palette().color(QPalette::ButtonText);
                // The focus frame lies 4 pixels inside each edge of the button.
                QCOMPARE(button->focusFrameRect(), button->rect().adjusted(4, 4, -4, -4));
                // The dotted frame must show on the focused button and on no other; the message
                // names both buttons.
                QVERIFY2(dottedFrame(image, button->focusFrameRect(), text) == (button == focused),
                    qPrintable(button->objectName() + QStringLiteral(" with the focus on ")
                        + focused->objectName()));
            }
        }
    }
};

REGISTER_TEST(KeyboardTest);
#include "test_keyboard.moc"
