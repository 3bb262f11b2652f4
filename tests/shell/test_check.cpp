// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"
#include "registry.h"

#include "game/reponse.h"
#include "platform/controls.h"
#include "shell/form1.h"

#include <QtTest>

namespace {
const QString checkLine = QStringLiteral("09:00:01 - Vérification : ");
const QString newGameLine = QStringLiteral("09:00:01 - Nouvelle partie");

// A working folder with two pictures and the main window on a 650 × 500 screen, its checks answered by
// `reponse`; every journal line stamped 09:00:01.
struct Game
{
    explicit Game(TReponse &reponse, bool four = true)
    {
        folder.addPicture(QStringLiteral("a.bmp"));
        folder.addPicture(QStringLiteral("b.bmp"));
        FormOptions options;
        options.edition = four ? Edition::fourObjects() : Edition::threeObjects();
        options.screenSize = { 650, 500 };
        auto random = std::make_shared<ScriptedRandom>();
        random->draws = { 2, 0, 3, 1 };
        options.random = random;
        options.journal = Journal([] { return QTime(9, 0, 1); }, TimeFormat());
        form = std::make_unique<TForm1>(std::move(options));
        form->setReponse(&reponse);
        form->showOnScreen(QRect(0, 0, 650, 500), false);
    }

    // Moves the source picture of each rank into the target slots, 0 leaving a slot empty.
    void placeTargets(const QList<int> &targetRanks)
    {
        for (int i = 0; i < targetRanks.size(); ++i) {
            for (int k = 0; targetRanks[i] != 0 && k < form->board().objectCount(); ++k) {
                if (form->board().slot({ Row::Source, k }).SlotRank == targetRanks[i]) {
                    form->ImageDragDrop(form->slotBox({ Row::Target, i }), form->slotBox({ Row::Source, k }));
                }
            }
        }
    }

    QList<int> ranks(Row row) const
    {
        QList<int> result;
        for (int i = 0; i < form->board().objectCount(); ++i) {
            result << form->board().slot({ row, i }).SlotRank;
        }
        return result;
    }

    // Every slot as the learner sees it: rank, geometry and picture.
    QStringList boardView() const
    {
        QStringList view;
        for (SlotRef ref : form->board().allSlots()) {
            const PictureBox *box = form->slotBox(ref);
            view << QStringLiteral("%1 rank %2 %3 picture %4")
                        .arg(box->objectName())
                        .arg(form->board().slot(ref).SlotRank)
                        .arg(QVariant(box->geometry()).toString())
                        .arg(box->picture().rendering().cacheKey());
        }
        return view;
    }

    WorkingFolder folder;
    ErrorRecorder errors;
    std::unique_ptr<TForm1> form;
};

// Looks at the verdict window once it is up at each showing, notes what the learner sees, runs `during`,
// then, unless the window's own timer is to close it, closes it as a tick of that timer does.
class VerdictWatch : public QObject
{
public:
    struct Seen
    {
        QString faces; // the visible faces, "bien", "bof", "mal" or several joined by '+'
        QRect geometry;
        bool modal = false;
        QStringList journal;
        QList<int> targetRanks;
        int remainingMs = -1; // of the window's timer
    };

    VerdictWatch(TReponse &reponse, const Game *game, bool timerCloses = false)
        : m_reponse(reponse)
        , m_game(game)
        , m_timerCloses(timerCloses)
    {
        reponse.installEventFilter(this);
    }
    std::function<void()> during;
    QList<Seen> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_reponse && event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] { look(); });
        }
        return false;
    }

private:
    void look()
    {
        if (!m_reponse.isVisible()) {
            return; // a tick closed it first
        }
        Seen now;
        QStringList faces;
        for (const PictureBox *face : { m_reponse.bien, m_reponse.bof, m_reponse.mal }) {
            if (face->isVisible()) {
                faces << (face == m_reponse.bien ? "bien" : face == m_reponse.bof ? "bof" : "mal");
            }
        }
        now.faces = faces.join('+');
        now.geometry = m_reponse.frameGeometry();
        now.modal = QApplication::activeModalWidget() == &m_reponse;
        now.remainingMs = m_reponse.Timer1->remainingTime();
        if (m_game) {
            now.journal = m_game->form->journal().lines();
            now.targetRanks = m_game->ranks(Row::Target);
        }
        seen << now;
        if (during) {
            during();
        }
        if (!m_timerCloses) {
            m_reponse.Timer1Timer();
        }
    }

    TReponse &m_reponse;
    const Game *m_game;
    bool m_timerCloses;
};

// Counts the ticks of the verdict window's timer and knows whether one is being delivered, so a closing can
// be told to happen at a tick.
class TickWatch : public QObject
{
public:
    explicit TickWatch(QTimer *timer)
    {
        timer->installEventFilter(this);
        // Connected after the window's own handler, so this runs once the tick has been handled.
        connect(timer, &QTimer::timeout, this, [this] { inTick = false; });
    }
    int ticks = 0;
    bool inTick = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            ++ticks;
            inTick = true;
        }
        return false;
    }
};

// A safety net only: the watch closes the window long before.
constexpr int longInterval = 5000;
} // namespace

// The check button through the window: journal, verdict window, board, and the deal after a correct row.
class CheckTest : public QObject
{
    Q_OBJECT

private slots:
    void verdictWindowDesign()
    {
        TReponse reponse(longInterval);
        QCOMPARE(reponse.size(), QSize(318, 270));
        QVERIFY(reponse.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(reponse.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(reponse.windowTitle(), QStringLiteral("Réponse"));
        QCOMPARE(reponse.Commentaire->geometry(), QRect(3, 3, 313, 265));
        QCOMPARE(reponse.bien->geometry(), QRect(57, 35, 200, 196));
        QCOMPARE(reponse.bof->geometry(), QRect(58, 38, 197, 189));
        QCOMPARE(reponse.mal->geometry(), QRect(61, 36, 191, 192));
        QVERIFY(reponse.bien->isHidden() && reponse.bof->isHidden() && reponse.mal->isHidden());
        QVERIFY(!reponse.isVisible());
        // Running from creation on, whether the window shows or not.
        QVERIFY(reponse.Timer1->isActive());
        QCOMPARE(reponse.Timer1->interval(), longInterval);
        QCOMPARE(TReponse().Timer1->interval(), 3500);
        QCOMPARE(TReponse().Timer1->timerType(), Qt::PreciseTimer);

        // A grey frame of 3 pixels left and top, 2 right and bottom, around the white panel.
        const QImage shot = reponse.grab().toImage();
        const QColor grey(0x80, 0x80, 0x80);
        for (QPoint frame : { QPoint(0, 100), QPoint(2, 100), QPoint(100, 0), QPoint(100, 2),
                 QPoint(316, 100), QPoint(317, 100), QPoint(100, 268), QPoint(100, 269) }) {
            QCOMPARE(shot.pixelColor(frame), grey);
        }
        QCOMPARE(shot.pixelColor(20, 20), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(300, 250), QColor(Qt::white));
    }

    // Each face is decoded when it first shows: the one of the verdict is drawn, at its box's centre its own
    // fill colour; the others stay hidden.
    void shownFaceIsDrawn_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QColor>("centre");
        QTest::newRow("correct") << int(VerdictCorrect) << "bien" << QColor(0xE3, 0xF6, 0xE1);
        QTest::newRow("partly correct or empty") << int(VerdictPartial) << "bof" << QColor(0xEE, 0xEE, 0xEE);
        QTest::newRow("wrong") << int(VerdictWrong) << "mal" << QColor(0xFD, 0xE4, 0xE4);
    }
    void shownFaceIsDrawn()
    {
        QFETCH(int, verdict);
        QFETCH(QString, face);
        QFETCH(QColor, centre);
        TReponse reponse(longInterval);
        const QMap<QString, PictureBox *> faces { { "bien", reponse.bien }, { "bof", reponse.bof },
            { "mal", reponse.mal } };
        reponse.setVerdict(verdict);
        reponse.FormActivate();

        for (auto it = faces.begin(); it != faces.end(); ++it) {
            QCOMPARE(!it.value()->isHidden(), it.key() == face);
        }
        const PictureBox *shown = faces.value(face);
        QCOMPARE(shown->picture().rendering().size(), shown->size());
        const QImage shot = reponse.grab().toImage();
        const QPoint middle = reponse.Commentaire->mapTo(&reponse, shown->geometry().center());
        QCOMPARE(shot.pixelColor(middle), centre);
    }

    void checkThroughTheWindow_data()
    {
        QTest::addColumn<bool>("four");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("face");
        const QString correct = QStringLiteral("    correct");
        const QString incomplete = QStringLiteral("    correct incomplet");
        const QString incorrect = QStringLiteral("    incorrect");
        const QString empty = QStringLiteral("    vide");
        QTest::newRow("4 correct") << true << QList<int> { 1, 2, 3, 4 } << 1 << correct << "bien";
        QTest::newRow("4 partly correct") << true << QList<int> { 1, 0, 3, 0 } << 3 << incomplete << "bof";
        QTest::newRow("4 wrong") << true << QList<int> { 2, 1, 0, 0 } << 2 << incorrect << "mal";
        QTest::newRow("4 full, wrong") << true << QList<int> { 1, 2, 4, 3 } << 2 << incorrect << "mal";
        QTest::newRow("4 empty") << true << QList<int> { 0, 0, 0, 0 } << 3 << empty << "bof";
        QTest::newRow("3 correct") << false << QList<int> { 1, 2, 3 } << 1 << correct << "bien";
        QTest::newRow("3 wrong") << false << QList<int> { 3, 0, 1 } << 2 << incorrect << "mal";
        QTest::newRow("3 partly correct") << false << QList<int> { 0, 2, 3 } << 3 << incomplete << "bof";
    }
    void checkThroughTheWindow()
    {
        QFETCH(bool, four);
        QFETCH(QList<int>, targets);
        QFETCH(int, verdict);
        QFETCH(QString, line);
        QFETCH(QString, face);
        TReponse reponse(longInterval);
        Game game(reponse, four);
        VerdictWatch watch(reponse, &game);
        game.placeTargets(targets);
        QCOMPARE(game.ranks(Row::Target), targets);
        const QStringList before = game.boardView();
        const QStringList journalBefore = game.form->journal().lines();

        game.form->BitBtn1->click();

        QCOMPARE(game.errors.messages, QStringList());
        QCOMPARE(watch.seen.size(), 1);
        const VerdictWatch::Seen &shown = watch.seen[0];
        QCOMPARE(shown.faces, face);
        QVERIFY(shown.modal);
        QCOMPARE(reponse.verdict(), verdict);
        // While the face shows, the journal holds the check and its verdict, and the board is still as
        // placed.
        QCOMPARE(shown.journal, journalBefore + QStringList({ checkLine, line }));
        QCOMPARE(shown.targetRanks, targets);
        QVERIFY(!reponse.isVisible());
        if (verdict == 1) {
            // The next game is dealt once the window has closed.
            QCOMPARE(game.form->journal().lines(), shown.journal + QStringList { newGameLine });
            QCOMPARE(game.ranks(Row::Target), QList<int>(targets.size(), 0));
            QList<int> source = game.ranks(Row::Source);
            std::ranges::sort(source);
            QCOMPARE(source, four ? QList<int>({ 1, 2, 3, 4 }) : QList<int>({ 1, 2, 3 }));
        } else {
            QCOMPARE(game.form->journal().lines(), shown.journal);
            QCOMPARE(game.boardView(), before);
        }
    }

    void eachCheckShowsOnlyItsOwnFace()
    {
        TReponse reponse(longInterval);
        Game game(reponse);
        VerdictWatch watch(reponse, &game);
        game.placeTargets({ 1, 2, 3, 4 });
        game.form->BitBtn1->click(); // smiling; then a new deal empties the target row
        game.form->BitBtn1->click(); // neutral
        game.placeTargets({ 0, 0, 2, 1 });
        game.form->BitBtn1->click(); // sad

        QCOMPARE(watch.seen.size(), 3);
        QCOMPARE(watch.seen[0].faces, QStringLiteral("bien"));
        QCOMPARE(watch.seen[1].faces, QStringLiteral("bof"));
        QCOMPARE(watch.seen[2].faces, QStringLiteral("mal"));
    }

    void placedOverTheMainWindowAtFirstShowing_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("design screen") << QRect(0, 0, 650, 500) << QPoint(166, 115);
        QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QPoint(353, 249);
        QTest::newRow("moved main window") << QRect(40, 30, 650, 500) << QPoint(206, 145);
        // (301 − 318) div 2 is −8 (toward zero), and (269 − 270) div 2 is 0.
        QTest::newRow("a little narrower") << QRect(100, 50, 301, 269) << QPoint(92, 50);
        QTest::newRow("raised to 0") << QRect(10, 20, 200, 100) << QPoint(0, 0);
    }
    void placedOverTheMainWindowAtFirstShowing()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QPoint, position);
        TReponse reponse(longInterval);
        Game game(reponse);
        VerdictWatch watch(reponse, &game);
        game.form->setGeometry(mainWindow);
        QCOMPARE(game.form->frameGeometry(), mainWindow);

        game.form->BitBtn1->click();
        game.form->setGeometry(QRect(300, 200, 650, 500));
        game.form->BitBtn1->click();

        QCOMPARE(watch.seen.size(), 2);
        QCOMPARE(watch.seen[0].geometry, QRect(position, QSize(318, 270)));
        // Later showings keep the place, whatever the main window did.
        QCOMPARE(watch.seen[1].geometry, QRect(position, QSize(318, 270)));
    }

    void onlyTheTimerClosesTheWindow()
    {
        TReponse reponse(longInterval);
        Game game(reponse);
        VerdictWatch watch(reponse, &game);
        QStringList stillShown;
        watch.during = [&] {
            const auto note = [&](const char *what) {
                if (reponse.isVisible() && QApplication::activeModalWidget() == &reponse) {
                    stillShown << QString::fromLatin1(what);
                }
            };
            QTest::keyClick(reponse.windowHandle(), Qt::Key_Escape);
            note("Escape");
            QTest::keyClick(reponse.windowHandle(), Qt::Key_Return);
            note("Return");
            QTest::keyClick(&reponse, Qt::Key_Escape);
            note("Escape to the widget");
            reponse.windowHandle()->close(); // as the system asks a window to close
            note("system close");
            reponse.close();
            note("close");
        };
        game.form->BitBtn1->click();

        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(
            stillShown, QStringList({ "Escape", "Return", "Escape to the widget", "system close", "close" }));
        QVERIFY(!reponse.isVisible()); // the tick closed it
    }

    void mainWindowIgnoresClicksWhileTheFaceShows()
    {
        TReponse reponse(longInterval);
        Game game(reponse);
        VerdictWatch watch(reponse, &game);
        watch.during = [&] {
            QWindow *window = game.form->windowHandle();
            for (BitmapButton *button : { game.form->Aide, game.form->BitBtn1, game.form->Quitter }) {
                const QPoint at = button->mapTo(game.form.get(), button->rect().center());
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            }
        };
        game.form->BitBtn1->click();
        watch.during = nullptr;

        QCOMPARE(watch.seen.size(), 1); // no second check
        QCOMPARE(game.form->journal().lines(), watch.seen[0].journal); // no "Aide", no leaving
        QCOMPARE(game.form->board().HelpLevel, 0);
        QVERIFY(game.form->isVisible());

        // The same clicks reach the window once the face is gone.
        const QPoint at = game.form->Aide->mapTo(game.form.get(), game.form->Aide->rect().center());
        QTest::mouseClick(game.form->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(game.form->board().HelpLevel, 1);
    }

    void quickChecksEndAtTicksOfOneTimer()
    {
        constexpr int interval = 300;
        TReponse reponse(interval);
        TickWatch clock(reponse.Timer1);
        Game game(reponse);
        VerdictWatch watch(reponse, &game, true);
        QList<int> closedAtTick; // -1: closed between ticks
        connect(
            &reponse, &QDialog::finished, this, [&] { closedAtTick << (clock.inTick ? clock.ticks : -1); });

        // Check well inside a period, so that a timer restarted by the showing would show in its remaining
        // time.
        QTRY_VERIFY(reponse.Timer1->remainingTime() > 100 && reponse.Timer1->remainingTime() < 200);
        const int remainingBefore = reponse.Timer1->remainingTime();
        game.form->BitBtn1->click();
        game.form->BitBtn1->click();

        QCOMPARE(closedAtTick.size(), 2);
        QVERIFY(closedAtTick[0] > 0);
        QCOMPARE(closedAtTick[1], closedAtTick[0] + 1);
        QCOMPARE(watch.seen.size(), 2);
        QVERIFY2(watch.seen[0].remainingMs <= remainingBefore,
            qPrintable(QStringLiteral("%1 ms left when shown, %2 ms before the check")
                           .arg(watch.seen[0].remainingMs)
                           .arg(remainingBefore)));
        QVERIFY(reponse.Timer1->isActive());
        QCOMPARE(reponse.Timer1->interval(), interval);
    }
};

REGISTER_TEST(CheckTest);
#include "test_check.moc"
