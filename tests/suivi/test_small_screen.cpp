// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/learners/learners_page.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/suivi_window.h"

#include <QHeaderView>
#include <QListView>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {
// What an 800 × 600 screen leaves a window inside its frame, under a taskbar.
const QSize smallScreenClient(800, 540);

// Counts only whole rows: integer division drops a partly shown row, so a 100 px viewport with 30
// px rows gives 3. A row height of zero or less gives 0 instead of dividing by zero.
int rowsShown(const QAbstractItemView *view, int rowHeight)
{
    return rowHeight > 0 ? view->viewport()->height() / rowHeight : 0;
}
} // namespace

// The adult's windows on the smallest screen a classroom still has: every control within reach, every
// list several rows tall, the pictures page's divider free to move.
class SmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Each tab is shown in turn, and the window's minimum size must fit inside 800 × 540 for every
    // tab. Afterwards the pictures table must show three rows and its divider must move.
    void windowsFitTheScreen()
    {
        QTemporaryDir dir;
        SuiviOptions options;
        options.folder = dir.filePath(QStringLiteral("profil"));
        options.classerFolder = dir.filePath(QStringLiteral("Classer"));
        options.picturesFolder = dir.filePath(QStringLiteral("images"));
        // Errors reported through showError are discarded here, so loading from the empty
        // temporary folders cannot stop the test.
        options.showError = [](QWidget *, const QString &) {};
        SuiviWindow window(options);
        window.resize(smallScreenClient);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tabs = window.findChild<QTabWidget *>();
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // The minimum size hint is read again after each tab change, because the page shown is
            // part of what the hint is worked out from.
            const QSize least = window.minimumSizeHint();
            QVERIFY2(
                least.width() <= smallScreenClient.width() && least.height() <= smallScreenClient.height(),
                qPrintable(QStringLiteral("%1: %2 × %3")
                               .arg(tabs->tabText(i))
                               .arg(least.width())
                               .arg(least.height())));
            // Switching tabs must leave the window at the size it was given, not grow it past the
            // screen.
            QCOMPARE(window.size(), smallScreenClient);
        }

        tabs->setCurrentIndex(tabs->indexOf(window.findChild<PicturesPage *>()));
        auto *table = window.findChild<QTableView *>(QStringLiteral("pictureTable"));
        QVERIFY(table);
        // QTRY retries while pending events are handled, because the table becomes visible only
        // after the tab change is processed.
        QTRY_VERIFY(table->isVisible());
        // The table's height must hold at least three rows at the header's default row height. On
        // failure, the viewport height is printed.
        QVERIFY2(rowsShown(table, table->verticalHeader()->defaultSectionSize()) >= 3,
            qPrintable(QString::number(table->viewport()->height())));
        // The divider between the list and the preview moves: down, giving the list more rows, and back.
        auto *splitter = qobject_cast<QSplitter *>(table->parentWidget()->parentWidget());
        QVERIFY(splitter);
        const QList<int> sizes = splitter->sizes();
        // Moves the divider 40 px toward the preview: the list gains 40 and the preview loses 40,
        // so the total stays the same.
        splitter->setSizes({ sizes[0] + 40, sizes[1] - 40 });
        QCOMPARE(splitter->sizes()[0], sizes[0] + 40);
        // Restoring the saved sizes must give them back exactly, so the move was not clamped by
        // either side's minimum size.
        splitter->setSizes(sizes);
        QCOMPARE(splitter->sizes(), sizes);
    }

    void learnersWindowFitsTheScreen()
    {
        QTemporaryDir dir;
        QWidget parent;
        // The learners page opens as its own window under a temporary "Classer" folder. It must
        // come back non-null to be checked.
        LearnersPage *learners = LearnersPage::openWindow(dir.filePath(QStringLiteral("Classer")), &parent);
        QVERIFY(learners);
        QVERIFY(QTest::qWaitForWindowExposed(learners));
        const QRect available = learners->screen()->availableGeometry();
        QVERIFY(learners->minimumSizeHint().width() <= smallScreenClient.width());
        QVERIFY(learners->minimumSizeHint().height() <= smallScreenClient.height());
        // Besides fitting the small screen in principle, the window must also fit the area
        // actually available on the screen it opened on.
        QVERIFY(learners->width() <= available.width() && learners->height() <= available.height());
        learners->close();
    }
};

REGISTER_TEST(SmallScreenTest);
#include "test_small_screen.moc"
