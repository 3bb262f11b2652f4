// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "shown_board.h"

#include <QtTest>
#include <memory>

// Counts the events of one type a control is sent, to tell what the system made of an input.
struct EventCounter : QObject
{
    // The filter is installed by the test on one control; until then nothing is counted, and only
    // events whose type equals the one given here add to the count.
    explicit EventCounter(QEvent::Type type)
        : type(type)
    { }
    QEvent::Type type;
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 or 0. Returning false lets every event go on to the control, so
        // counting never changes what the control does.
        count += event->type() == type;
        return false;
    }
};

// Moving the copies by dragging them in the real main window, with the mouse and with a finger.
// Board codes list debut1…debut4, a space, fin1…fin4: a digit is the rank a slot shows, 0 a target
// slot still empty as the deal left it (the box's full size, top 1), e a slot emptied by a drop
// (the box's size less 2, top 0).
class DragTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShownBoard> m_board;

    // Design sizes and tops of the copies on a 650 × 500 screen, by rank.
    static QString expectedSlot(const QString &name, QChar code)
    {
        // Source slots (debut) sit one pixel in from the left of their box and target slots (fin)
        // at zero.
        const int left = name.startsWith(QLatin1String("debut")) ? 1 : 0;
        const auto text = [&](int rank, int size, int top, bool picture) {
            return QStringLiteral("%1 rank %2 %3x%3@%4,%5 %6")
                .arg(name)
                .arg(rank)
                .arg(size)
                .arg(left)
                .arg(top)
                .arg(picture ? "picture" : "empty");
        };
        // '0' and 'e' both give rank 0 and no picture, but at different sizes. For a digit, 1 to 4
        // index the tables, so any other code must not reach this switch. For example, debut3 with
        // '3' gives "debut3 rank 3 96x96@1,31 picture".
        switch (code.toLatin1()) {
        case '0':
            return text(0, 129, 1, false);
        case 'e':
            return text(0, 127, 0, false);
        default:
            // Each top is 127 less the size (127 − 32 = 95, 127 − 64 = 63, 127 − 96 = 31, 127 −
            // 127 = 0), so every copy sits on the same bottom line as the largest.
            static const int sizes[] = { 32, 64, 96, 127 };
            static const int tops[] = { 95, 63, 31, 0 };
            const int rank = code.digitValue();
            return text(rank, sizes[rank - 1], tops[rank - 1], true);
        }
    }
    // Characters 0 to 3 are the sources and 5 to 8 the targets; character 4, the space, is never
    // read. QStringList comparison is positional, so this order, debut1 to debut4 then fin1 to
    // fin4, has to match the order seenBoard gets from allSlots(). For example, "e234 1000"
    // expects debut1 at 127x127@1,0 empty and fin1 at 32x32@0,95 with a picture.
    static QStringList expectedBoard(const QString &codes)
    {
        QStringList list;
        for (int i = 0; i < 4; ++i) {
            list << expectedSlot(QStringLiteral("debut%1").arg(i + 1), codes.at(i));
        }
        for (int i = 0; i < 4; ++i) {
            list << expectedSlot(QStringLiteral("fin%1").arg(i + 1), codes.at(5 + i));
        }
        return list;
    }
    // What the window shows of each slot: the model's rank, the widget's geometry, and whether the
    // picture is painted at its top-left corner.
    QStringList seenBoard() const
    {
        // The window is grabbed once, and every slot's corner pixel is read from that one image.
        const QImage painted = m_board->form->grab().toImage();
        QStringList list;
        for (SlotRef ref : m_board->form->board().allSlots()) {
            const PictureBox *box = m_board->form->slotBox(ref);
            const int rank = m_board->form->board().slot(ref).SlotRank;
            // Point (2, 2) inside the box is mapped into the form's coordinates, because the image
            // is of the whole form.
            const QColor corner = painted.pixelColor(box->mapTo(m_board->form.get(), QPoint(2, 2)));
            // Both the painted colour and a non-null rendering are required, so a stale paint over
            // an empty model, or the reverse, reads as a mismatch.
            const bool picture = corner == ShownBoard::PictureColour && !box->picture().rendering().isNull();
            // Width and height are written separately, while expectedSlot repeats one size for
            // both, so a box that is not square never matches.
            list << QStringLiteral("%1 rank %2 %3x%4@%5,%6 %7")
                        .arg(box->objectName())
                        .arg(rank)
                        .arg(box->width())
                        .arg(box->height())
                        .arg(box->x())
                        .arg(box->y())
                        .arg(picture ? "picture" : "empty");
        }
        return list;
    }
    // GLISSER, LACHER, none or other, as the override cursor shows.
    QString cursorShown() const
    {
        // Once a drag ends the application has to drop its override cursor; a cursor left behind
        // shows up here as something other than "none".
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (!cursor) {
            return QStringLiteral("none");
        }
        const DragCursors &cursors = m_board->form->dragCursors();
        // A cursor counts as a registered one only if it is a bitmap cursor with the same hot
        // spot, bitmap and mask. An unset optional never matches.
        const auto same = [cursor](const std::optional<QCursor> &registered) {
            return registered && cursor->shape() == Qt::BitmapCursor
                && cursor->hotSpot() == registered->hotSpot()
                && cursor->bitmap().toImage() == registered->bitmap().toImage()
                && cursor->mask().toImage() == registered->mask().toImage();
        };
        // The refused cursor is checked first. That order only matters if both bitmaps were equal,
        // which init rules out.
        if (same(cursors.refused)) {
            return QStringLiteral("GLISSER");
        }
        if (same(cursors.accepted)) {
            return QStringLiteral("LACHER");
        }
        return QStringLiteral("other");
    }

private slots:
    void init()
    {
        // Each test function, and each data row, gets a fresh window, so earlier drags never carry
        // over.
        m_board = std::make_unique<ShownBoard>();
        QVERIFY(m_board->makeActive());
        QVERIFY(m_board->errors.messages.isEmpty());
        // Both cursors are registered and tell apart, so the names below mean something.
        const DragCursors &cursors = m_board->form->dragCursors();
        QVERIFY(cursors.accepted && cursors.refused);
        // If the two bitmaps were equal, cursorShown could never answer LACHER.
        QVERIFY(cursors.accepted->bitmap().toImage() != cursors.refused->bitmap().toImage());
        QCOMPARE(cursors.accepted->hotSpot(), QPoint(0, 0));
        // The deal puts ranks 1 to 4 in debut1 to debut4 and leaves all four targets empty.
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("1234 0000")));
    }
    void cleanup()
    {
        // Buttons are released before the window goes, so a check that fails mid-drag leaves no
        // button held for the next test.
        m_board->releaseButtons();
        m_board.reset();
    }

    void dragAndDrop_data()
    {
        QTest::addColumn<int>("helpClicks"); // guide bars show from the first click on
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("ending"); // left, right, escape, deactivate
        QTest::addColumn<QString>("pressCursor");
        QTest::addColumn<QString>("overCursor");
        QTest::addColumn<QString>("after");
        const QStringList none;
        const QStringList first { QStringLiteral("debut1>fin1") };
        // debut1's rank 1 goes to fin1: debut1 becomes an emptied slot 'e' and fin1 shows rank 1.
        QTest::newRow("source to empty target") << 0 << none << "debut1"
                                                << "fin1"
                                                << "left"
                                                << "GLISSER"
                                                << "LACHER"
                                                << "e234 1000";
        QTest::newRow("back again") << 0 << first << "fin1"
                                    << "debut1"
                                    << "left"
                                    << "GLISSER"
                                    << "LACHER"
                                    << "1234 e000";
        QTest::newRow("target to target") << 0 << QStringList { "debut3>fin1" } << "fin1"
                                          << "fin4"
                                          << "left"
                                          << "GLISSER"
                                          << "LACHER"
                                          << "12e4 e003";
        QTest::newRow("largest copy to a target") << 0 << none << "debut4"
                                                  << "fin2"
                                                  << "left"
                                                  << "GLISSER"
                                                  << "LACHER"
                                                  << "123e 0400";
        // Pressing on an empty slot already shows LACHER. The drop is still taken: fin1 ends as an
        // emptied slot 'e' while fin2 keeps its dealt '0'.
        QTest::newRow("empty onto empty") << 0 << none << "fin1"
                                          << "fin2"
                                          << "left"
                                          << "LACHER"
                                          << "LACHER"
                                          << "1234 e000";
        // A drop onto a slot holding a copy is refused and the board stays as dealt.
        QTest::newRow("onto a filled slot") << 0 << none << "debut1"
                                            << "debut2"
                                            << "left"
                                            << "GLISSER"
                                            << "GLISSER"
                                            << "1234 0000";
        QTest::newRow("onto a filled target") << 0 << first << "debut2"
                                              << "fin1"
                                              << "left"
                                              << "GLISSER"
                                              << "GLISSER"
                                              << "e234 1000";
        // Press and release on the same copy with no move in between change nothing.
        QTest::newRow("a click on a copy") << 0 << none << "debut2"
                                           << "debut2"
                                           << "left"
                                           << "GLISSER"
                                           << "GLISSER"
                                           << "1234 0000";
        // Guide bars, box borders, the source row's panel and buttons all refuse a drop.
        QTest::newRow("over a guide bar") << 1 << none << "debut1"
                                          << "Aide1d"
                                          << "left"
                                          << "GLISSER"
                                          << "GLISSER"
                                          << "1234 0000";
        QTest::newRow("over a target box's border") << 0 << none << "debut1"
                                                    << "PanelFin1"
                                                    << "left"
                                                    << "GLISSER"
                                                    << "GLISSER"
                                                    << "1234 0000";
        QTest::newRow("over the source row") << 0 << none << "debut1"
                                             << "Panel6"
                                             << "left"
                                             << "GLISSER"
                                             << "GLISSER"
                                             << "1234 0000";
        QTest::newRow("over a button") << 0 << none << "debut1"
                                       << "BitBtn1"
                                       << "left"
                                       << "GLISSER"
                                       << "GLISSER"
                                       << "1234 0000";
        // The right press and release are ignored. The left button is still down afterwards, so
        // the drop comes from the left release near the end of the test.
        QTest::newRow("right button release") << 0 << none << "debut1"
                                              << "fin1"
                                              << "right"
                                              << "GLISSER"
                                              << "LACHER"
                                              << "e234 1000";
        // Escape and deactivation end the drag with no drop, so the later left release over fin1
        // moves nothing.
        QTest::newRow("Escape") << 0 << none << "debut1"
                                << "fin1"
                                << "escape"
                                << "GLISSER"
                                << "LACHER"
                                << "1234 0000";
        QTest::newRow("window deactivated") << 0 << none << "debut1"
                                            << "fin1"
                                            << "deactivate"
                                            << "GLISSER"
                                            << "LACHER"
                                            << "1234 0000";
    }
    void dragAndDrop()
    {
        QFETCH(int, helpClicks);
        QFETCH(QStringList, before);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, ending);
        QFETCH(QString, pressCursor);
        QFETCH(QString, overCursor);
        QFETCH(QString, after);
        // The help clicks come first so the guide bars are showing during the drag.
        for (int i = 0; i < helpClicks; ++i) {
            m_board->click(QStringLiteral("Aide"));
        }
        m_board->dragAll(before);
        // The snapshot is taken after the preparatory moves, so only the drag under test is
        // compared against it.
        const QStringList journal = m_board->form->journal().lines();

        m_board->press(from);
        QCOMPARE(cursorShown(), pressCursor);
        m_board->move(to);
        QCOMPARE(cursorShown(), overCursor);
        // The widget is declared outside the branches so that, in the deactivate case, it keeps
        // the focus until the test's checks have run.
        QWidget other; // a window of another program taking the focus
        if (ending == QLatin1String("left")) {
            m_board->release(to);
        } else if (ending == QLatin1String("right")) {
            // The drag is still going after this press, so the cursor must stay as it was over the
            // target.
            m_board->press(to, Qt::RightButton); // ignored: the drag goes on
            QCOMPARE(cursorShown(), overCursor);
            m_board->release(to, Qt::RightButton);
        } else if (ending == QLatin1String("escape")) {
            QTest::keyClick(m_board->window(), Qt::Key_Escape);
        } else {
            other.setGeometry(660, 0, 100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        // The cursor must be gone right after each ending, even while the left button is still
        // physically held after Escape or deactivation.
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        // A button still held is let go over the target, where a drag still going would drop.
        if (QTestPrivate::qtestMouseButtons.testFlag(Qt::LeftButton)) {
            m_board->release(to);
        }
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        QCOMPARE(seenBoard(), expectedBoard(after));
        // Even the taken drops must leave the journal exactly as it was before the press.
        QCOMPARE(m_board->form->journal().lines(), journal); // moves are not journalled
        QVERIFY(m_board->form->isVisible());
        QCOMPARE(m_board->errors.messages, QStringList());
    }

    // Over each kind of place during one drag, the cursor tells whether a drop there would be taken.
    void cursorFollowsThePointer()
    {
        m_board->click(QStringLiteral("Aide")); // the guide bars show
        // debut2's rank 2 moves to fin3, so during the drag below debut2 is an emptied slot and
        // fin3 a filled one.
        m_board->drag(QStringLiteral("debut2"), QStringLiteral("fin3"));
        m_board->press(QStringLiteral("debut1"));
        // Empty and emptied slots show LACHER. Filled slots, the dragged copy's own slot, guide
        // bars, box borders, panels and buttons show GLISSER.
        const std::pair<const char *, const char *> path[] = {
            { "fin1", "LACHER" },
            { "fin3", "GLISSER" },
            { "debut2", "LACHER" },
            { "debut1", "GLISSER" },
            { "Aide1c", "GLISSER" },
            { "fin4", "LACHER" },
            { "PanelFin4", "GLISSER" },
            { "Panel8", "GLISSER" },
            { "Quitter", "GLISSER" },
            { "Panel5", "GLISSER" },
            { "fin2", "LACHER" },
        };
        // The place's name is given as the failure message, so a failure tells which stop in the
        // path went wrong.
        for (const auto &[place, cursor] : path) {
            m_board->move(QString::fromLatin1(place));
            QVERIFY2(cursorShown() == QLatin1String(cursor), place);
        }
        m_board->release(QStringLiteral("fin2"));
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        // Rank 1 ends in fin2 beside rank 2 in fin3, and debut1 and debut2 are both emptied.
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("ee34 0120")));
    }

    // A press of the other button during a drag changes nothing; a right press starts no drag.
    void otherButtonIsIgnored()
    {
        m_board->press(QStringLiteral("debut1"));
        m_board->move(QStringLiteral("fin1"));
        // A right press in the middle of a left drag must leave the cursor and the board
        // unchanged.
        m_board->press(QStringLiteral("fin1"), Qt::RightButton);
        QCOMPARE(cursorShown(), QStringLiteral("LACHER"));
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("1234 0000")));
        m_board->move(QStringLiteral("fin2"));
        QCOMPARE(cursorShown(), QStringLiteral("LACHER"));
        // The drag simply went on to fin2, where the left release drops rank 1.
        m_board->release(QStringLiteral("fin2"));
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("e234 0100")));
        // A right release with no drag going on changes nothing either.
        m_board->release(QStringLiteral("fin3"), Qt::RightButton);
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("e234 0100")));

        // A right press on a copy starts no drag: no cursor appears, and the later release over
        // fin3 moves nothing.
        m_board->press(QStringLiteral("debut2"), Qt::RightButton);
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        m_board->move(QStringLiteral("fin3"));
        m_board->release(QStringLiteral("fin3"), Qt::RightButton);
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("e234 0100")));
    }

    // The second press of a double click starts a drag like any press.
    void doubleClickStartsADrag()
    {
        EventCounter counter(QEvent::MouseButtonDblClick);
        // Only events reaching debut3 itself are counted.
        m_board->control(QStringLiteral("debut3"))->installEventFilter(&counter);
        const QPoint debut3 = m_board->place(QStringLiteral("debut3"));
        QTest::mouseClick(m_board->window(), Qt::LeftButton, {}, debut3);
        // Qt Test moves its clock past the double-click time after every release: move it back.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        // This press comes within the double-click interval of the first click at the same point,
        // so Qt sends a double-click event for it.
        QTest::mousePress(m_board->window(), Qt::LeftButton, {}, debut3);
        // One double-click event shows the press really was the second press of a double click,
        // and the next check shows it started a drag anyway.
        QCOMPARE(counter.count, 1);
        QCOMPARE(cursorShown(), QStringLiteral("GLISSER"));
        m_board->move(QStringLiteral("fin3"));
        QCOMPARE(cursorShown(), QStringLiteral("LACHER"));
        m_board->release(QStringLiteral("fin3"));
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        // Rank 3 goes from debut3 to fin3.
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("12e4 0030")));
    }

    // A finger on a touch screen drags like the mouse: Qt turns the touch no control takes into
    // mouse events.
    void fingerDrags()
    {
        EventCounter presses(QEvent::MouseButtonPress);
        // This counts the mouse presses Qt makes from the touch on debut4.
        m_board->control(QStringLiteral("debut4"))->installEventFilter(&presses);
        // The test owns the device Qt Test makes (a leak report otherwise).
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice *screen = device.get();
        QWindow *window = m_board->window();
        // Touch point 0 is pressed on debut4; the same id is moved and released below.
        QTest::touchEvent(window, screen).press(0, m_board->place(QStringLiteral("debut4")));
        // With no mouse press made from the touch, the touch point is released before skipping so
        // no touch stays down for later tests.
        if (presses.count == 0) {
            QTest::touchEvent(window, screen).release(0, m_board->place(QStringLiteral("debut4")));
            QSKIP("this platform makes no mouse events of a touch");
        }
        QCOMPARE(cursorShown(), QStringLiteral("GLISSER"));
        QTest::touchEvent(window, screen).move(0, m_board->place(QStringLiteral("fin4")));
        QCOMPARE(cursorShown(), QStringLiteral("LACHER"));
        QTest::touchEvent(window, screen).release(0, m_board->place(QStringLiteral("fin4")));
        QCOMPARE(cursorShown(), QStringLiteral("none"));
        // Rank 4 goes from debut4 to fin4.
        QCOMPARE(seenBoard(), expectedBoard(QStringLiteral("123e 0004")));
    }
};

REGISTER_TEST(DragTest);
#include "test_drag.moc"
