// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/pictograms.h"
#include "launcher/chooser_window.h"
#include "launcher/hold_button.h"
#include "registry.h"

#include <QtTest>

namespace {
// Ids run eleve-1, eleve-2 and so on. Pictograms are taken in turn, and the modulo wraps them when
// there are more learners than names.
QList<Learner> learners(int count)
{
    QList<Learner> list;
    for (int i = 0; i < count; ++i) {
        list << Learner { QStringLiteral("eleve-%1").arg(i + 1), QStringLiteral("Élève %1").arg(i + 1),
            Pictograms::names().at(i % Pictograms::names().size()) };
    }
    return list;
}

// A press and release through the window, as the platform delivers them, at the widget's centre.
void pressAt(QWidget *widget, int holdMilliseconds)
{
    // The events go to the QWindow, not the widget, so the press passes through the window's own
    // hit testing as a real one would. The widget's centre is therefore mapped into window
    // coordinates.
    QWindow *window = widget->window()->windowHandle();
    const QPoint at = widget->window()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // With a hold of 0 the release follows at once, which makes a plain click.
    QTest::qWait(holdMilliseconds);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}
} // namespace

class ChooserTest : public QObject
{
    Q_OBJECT

private slots:
    // Every learner's button is square, at least the smallest side, wholly on screen (or reachable by
    // scrolling where the screen is too small for that side), and no two overlap.
    void buttonsFitTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("minimumSide");
        QTest::addColumn<bool>("scrolls");
        // 15 mm is 15 / 25.4 × 96 ≈ 56.7 px, so 57 is the first whole pixel at or above it.
        const int fifteenMillimetres = 57; // at 96 dots per inch
        for (const QSize screen : { QSize(650, 500), QSize(1920, 1080), QSize(3840, 2160) }) {
            for (const int count : { 1, 7, 30 }) {
                QTest::addRow("%dx%d, %d learners", screen.width(), screen.height(), count)
                    << screen << count << fifteenMillimetres << false;
            }
        }
        // A 120 px minimum with 30 learners on the smallest screen makes the grid taller than the
        // visible area, so this row expects scrolling.
        QTest::newRow("650x500, 30 learners, 15 mm = 120 px") << QSize(650, 500) << 30 << 120 << true;
    }
    void buttonsFitTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, count);
        QFETCH(int, minimumSide);
        QFETCH(bool, scrolls);
        ChooserWindow window(learners(count));
        window.setMinimumButtonSide(minimumSide);
        window.setGeometry(QRect(QPoint(0, 0), screen));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), screen);

        // The widget two parents up from a button is taken as the visible area, and its rectangle
        // is mapped into window coordinates.
        const QWidget *viewport = window.buttons().first()->parentWidget()->parentWidget();
        const QRect visible(viewport->mapTo(&window, QPoint(0, 0)), viewport->size());
        QList<QRect> placed;
        for (const LearnerButton *button : window.buttons()) {
            const QRect rect(button->mapTo(&window, QPoint(0, 0)), button->size());
            QCOMPARE(rect.width(), rect.height());
            QVERIFY2(rect.width() >= minimumSide, qPrintable(QString::number(rect.width())));
            // Width must always fit on screen, even in the scrolling row, so only vertical
            // overflow is allowed.
            QVERIFY(rect.left() >= 0 && rect.right() < screen.width());
            if (!scrolls) {
                QVERIFY(visible.contains(rect));
            }
            for (const QRect &other : placed) {
                QVERIFY(!other.intersects(rect));
            }
            placed << rect;
        }
        // The last button lies outside the visible area exactly when the row expects scrolling, so
        // a grid that scrolls without need also fails.
        QCOMPARE(!visible.contains(placed.last()), scrolls);
        // The quit button must stay clear of the learners' area.
        QVERIFY(!window.quitButton()->geometry().intersects(visible));
    }

    // Arrows move along the grid, Tab to the next, Enter chooses; a click chooses too.
    void keyboardAndMouseChoose()
    {
        ChooserWindow window(learners(12));
        window.setMinimumButtonSide(57);
        QSignalSpy chosen(&window, &ChooserWindow::chosen);
        window.showOnScreen(QRect(0, 0, 1024, 768));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto &buttons = window.buttons();
        QTRY_VERIFY(buttons.at(0)->hasFocus());
        // Columns are counted as the buttons level with the first one. With 12 learners there must
        // be more than one column and more than one row, so Down and Left can be told apart.
        const int columns = int(std::count_if(buttons.begin(), buttons.end(),
            [&](const LearnerButton *b) { return b->y() == buttons.first()->y(); }));
        QVERIFY(columns > 1 && columns < 12);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(buttons.at(1)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Down from index 1 lands one row below, at 1 + columns.
        QVERIFY(buttons.at(1 + columns)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        // Left from 1 + columns gives the first button of the second row, whose index equals
        // columns.
        QVERIFY(buttons.at(columns)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(buttons.at(0)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // nothing before the first
        QVERIFY(buttons.at(0)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(buttons.at(1)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(chosen.size(), 1);
        // The signal's first argument is the chosen button's index in the list.
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);

        pressAt(buttons.at(5), 0);
        // A click is checked without waiting, so it must emit chosen before the release returns.
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(1).at(0).toInt(), 5);
    }

    // "Quitter" acts only when held down the whole time; a short press does nothing.
    void quitNeedsALongPress()
    {
        // The second argument is 300. The presses below last 100, which is shorter, and 500, which
        // is longer.
        ChooserWindow window(learners(3), 300);
        QSignalSpy quit(&window, &ChooserWindow::quitRequested);
        QSignalSpy chosen(&window, &ChooserWindow::chosen);
        window.showOnScreen(QRect(0, 0, 650, 500));
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        pressAt(window.quitButton(), 100);
        // Waiting past 300 after a short press checks that nothing fires late and that the
        // progress has gone back to zero.
        QTest::qWait(400);
        QCOMPARE(quit.size(), 0);
        QCOMPARE(window.quitButton()->progress(), 0.0);

        pressAt(window.quitButton(), 500);
        QCOMPARE(quit.size(), 1);
        QCOMPARE(chosen.size(), 0);
    }
};

REGISTER_TEST(ChooserTest);
#include "test_chooser.moc"
