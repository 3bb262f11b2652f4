// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/reading/csv_export.h"
#include "suivi/sessions/learner_folder.h"
#include "suivi/sessions_view.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTreeView>
#include <map>

using namespace learner_folder;

namespace {

// Everything under a folder as a person could check it: names, bytes and modification times.
struct Entry
{
    // Empty for folders and for files that could not be opened.
    QByteArray bytes;
    QDateTime modified;
    // Both fields take part, so a file rewritten with the same bytes still counts as changed
    // through its time.
    bool operator==(const Entry &) const = default;
};
// Walks the folder recursively, hidden and system entries included, and keys each entry by its
// full path; the ordered map lets two snapshots be compared with ==.
std::map<QString, Entry> snapshot(const QString &folder)
{
    std::map<QString, Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
        // The time is recorded for every entry, folders too, so a file added or removed inside a
        // folder also shows up through the folder's time.
        Entry entry { {}, it.fileInfo().lastModified() };
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)) {
            entry.bytes = file.readAll();
        }
        entries[it.filePath()] = entry;
    }
    return entries;
}

// What the table shows on one row, cells joined by "|"; the columns of learner, edition and archive,
// which a folder chosen by hand leaves empty and hidden, are left out.
QString rowText(const QAbstractItemModel *model, int row, int lastColumn = SessionModel::Ended)
{
    QStringList cells;
    for (int column = 0; column <= lastColumn; ++column) {
        // The columns from Learner through Archive are skipped; with the default last column, row
        // 0 gives 12 cells.
        if (column < SessionModel::Learner || column > SessionModel::Archive) {
            cells << model->index(row, column).data().toString();
        }
    }
    return cells.join(u'|');
}

// Reads the Number column through the proxy, so it follows the current sort, for example "3 1 4
// 2".
QString numbersInViewOrder(const SessionsView &view)
{
    QStringList numbers;
    for (int row = 0; row < view.proxy->rowCount(); ++row) {
        numbers << view.proxy->index(row, SessionModel::Number).data().toString();
    }
    return numbers.join(u' ');
}

} // namespace

class SessionsPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The learner folder holds four profile files, and number 2 cannot be read.
    void rowsAndTotals()
    {
        LearnerFolder learner;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.show();

        const QAbstractItemModel *table = view.proxy;
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(rowText(table, 0),
            QStringLiteral("1|lun. 04/03/2024|09:00:01|09:02:07|2 min 06 s|1|1|2|1|5|couleurs|oui"));
        QCOMPARE(
            rowText(table, 1), QStringLiteral("2|mar. 05/03/2024|") + badNote + QStringLiteral("|||||||||"));
        QCOMPARE(rowText(table, 2),
            QStringLiteral("3|mer. 06/03/2024|14:00:01|14:00:01|0 s|0|0|0|0|0|aucune|non"));
        QCOMPARE(rowText(table, 3),
            QStringLiteral("4|jeu. 07/03/2024|10:00:00|10:10:50|10 min 50 s|1|1|0|1|1|barres|oui"));

        // The bad file's note reads across its empty figures, and in its own column.
        QCOMPARE(
            view.table->columnSpan(1, SessionModel::Start), SessionModel::ColumnCount - SessionModel::Start);
        // A readable row has no span.
        QCOMPARE(view.table->columnSpan(0, SessionModel::Start), 1);
        QCOMPARE(table->index(1, SessionModel::Note).data().toString(), badNote);

        // Only the three readable sessions count: 2 min 06 s + 0 s + 10 min 50 s gives 12 min 56
        // s, and the last figure, 6, is 5 + 0 + 1.
        QCOMPARE(rowText(view.totals->model(), 0, SessionModel::Note),
            QStringLiteral("Total|3 séances|||12 min 56 s|2|2|2|2|6|couleurs|2 / 3|1 fichier illisible"));
        // The totals follow the table's columns.
        for (int column = 0; column < SessionModel::Note; ++column) {
            // Equal widths keep each total under its own column.
            QCOMPARE(view.totals->columnWidth(column), view.table->columnWidth(column));
        }

        // The chart has a category only for readable sessions, so the bad file's 05/03 is absent.
        QCOMPARE(view.chart->categories(), (QStringList { "04/03", "06/03", "07/03" }));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("1 fichier illisible")),
            qPrintable(window.statusBar()->currentMessage()));
    }

    // The journals are written one day apart starting on 4 March, and the files that are not
    // journals follow on the days after.
    void columnsAsWideAsTheirCells_data()
    {
        QTest::addColumn<QList<int>>("journals"); // profile numbers, a day apart from Monday 4 March 2024
        QTest::addColumn<QList<int>>("notJournals"); // the days after
        QTest::addColumn<Qt::SortOrder>("dateOrder");
        QTest::addColumn<int>("widestCellColumn");

        // With seven days in a row, every day name appears, so the Date column is the widest one.
        QTest::newRow("the widest day name") << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << QList<int>()
                                             << Qt::AscendingOrder << int(SessionModel::Date);
        // The nine-digit number makes Number the widest column, and the descending date order puts
        // its row first.
        QTest::newRow("rows shown in another order")
            << QList<int> { 1, 2, 3, 4, 5, 6, 123456789 } << QList<int>() << Qt::DescendingOrder
            << int(SessionModel::Number);
        // Two digits fewer, but an icon: the file that is not a journal has the widest number.
        QTest::newRow("an icon beside a number") << QList<int> { 9999999 } << QList<int> { 99999 }
                                                 << Qt::AscendingOrder << int(SessionModel::Number);
    }

    // The table is shown empty and sorted before any file exists, so the widths must adjust when
    // the rows arrive on reload.
    void columnsAsWideAsTheirCells()
    {
        QFETCH(QList<int>, journals);
        QFETCH(QList<int>, notJournals);
        QFETCH(Qt::SortOrder, dateOrder);
        QFETCH(int, widestCellColumn);

        // Files written into a folder already shown, its rows in the order asked for.
        QTemporaryDir dir;
        Seams seams;
        SuiviWindow window(seams.options(dir.path()));
        const SessionsView view(window);
        QVERIFY(view.read());
        view.table->sortByColumn(SessionModel::Date, dateOrder);
        // The first file is dated 4 March at 10:10:51, and each later file is one day newer.
        QDateTime modified(QDate(2024, 3, 4), QTime(10, 10, 51));
        for (const int n : journals) {
            writeProfile(dir.path(), n, longer, modified);
            modified = modified.addDays(1);
        }
        for (const int n : notJournals) {
            writeProfile(dir.path(), n, notJournal, modified);
            modified = modified.addDays(1);
        }
        view.page->reload();
        QVERIFY(view.read());

        // The table's own measure of its cells, which reads every one of them.
        const auto *cells = static_cast<const QAbstractItemView *>(view.table);
        for (int column = 0; column < SessionModel::Note; ++column) {
            // Start is where the notes begin that span the empty figures; a hidden column shows nothing.
            if (column != SessionModel::Start && !view.table->isColumnHidden(column)) {
                QVERIFY2(view.table->columnWidth(column) >= cells->sizeHintForColumn(column),
                    qPrintable(QString::number(column)));
            }
        }
        // The widest column fits its cells exactly, with no extra space.
        QCOMPARE(view.table->columnWidth(widestCellColumn), cells->sizeHintForColumn(widestCellColumn));
    }

    void sortsByValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("numbers");

        // By text "10 min 50 s" would come before "2 min 06 s"; the bad file stays last either way.
        QTest::newRow("duration, ascending")
            << int(SessionModel::Duration) << Qt::AscendingOrder << "3 1 4 2";
        // The durations 10 min 50 s, 2 min 06 s and 0 s give rows 4, 1 and 3, and the bad file
        // comes after them.
        QTest::newRow("duration, descending")
            << int(SessionModel::Duration) << Qt::DescendingOrder << "4 1 3 2";
        QTest::newRow("help clicks") << int(SessionModel::HelpClicks) << Qt::DescendingOrder << "1 4 3 2";
        // Sorting by date is not a value with an empty cell: the bad file keeps its 5 March place
        // between 3 and 1.
        QTest::newRow("date, descending") << int(SessionModel::Date) << Qt::DescendingOrder << "4 3 2 1";
    }

    void sortsByValue()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, numbers);

        LearnerFolder learner;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        view.table->sortByColumn(column, order);
        QCOMPARE(numbersInViewOrder(view), numbers);
        // The spans move with the rows.
        const int badRow = numbers.split(u' ').indexOf(QStringLiteral("2"));
        QCOMPARE(view.table->columnSpan(badRow, SessionModel::Start),
            SessionModel::ColumnCount - SessionModel::Start);
    }

    void chosenSessionGameByGame()
    {
        LearnerFolder learner;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.show();
        // The window has to be exposed before the key clicks below reach the table.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The newest session is chosen at start; the arrow keys move through the others.
        QCOMPARE(view.table->currentIndex().row(), 3);
        view.table->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(view.table, Qt::Key_Up);
        }
        QCOMPARE(view.table->currentIndex().row(), 0);

        const QAbstractItemModel *games = view.games->model();
        // Session 1 holds two games; the rows compare every column of the game tree.
        QCOMPARE(games->rowCount(), 2);
        QStringList rows;
        for (int i = 0; i < games->rowCount(); ++i) {
            QStringList cells;
            for (int column = 0; column < games->columnCount(); ++column) {
                cells << games->index(i, column).data().toString();
            }
            rows << cells.join(u'|');
        }
        QCOMPARE(rows,
            (QStringList { QStringLiteral("1|09:00:01|1 min 19 s|1|1|1|4 · couleurs|oui"),
                QStringLiteral("2|09:01:23|44 s|0|1|0|1 · barres|non") }));
        // Enter on a game shows the journal at the line that began it.
        view.games->setCurrentIndex(games->index(1, 0));
        // Return on the second game switches to the journal tab and selects the line where that
        // game began.
        QTest::keyClick(view.games, Qt::Key_Return);
        QCOMPARE(view.detailTabs->currentWidget(), view.journal);
        QCOMPARE(view.journal->textCursor().selectedText(), QStringLiteral("09:01:23 - Nouvelle partie"));
        // é is the same byte in Windows-1252 and Latin-1.
        view.detailTabs->setCurrentWidget(view.journal);
        // The journal shows the fixture's bytes read as Latin-1, with the CRs removed from the
        // line ends.
        QCOMPARE(view.journal->toPlainText(), QString::fromLatin1(wonGame).remove(u'\r'));
        view.detailTabs->setCurrentWidget(view.games);
        // After going back to the games tab, the heading still describes session 1, which ended
        // with FIN.
        QVERIFY(view.detail->heading()->text().contains(QStringLiteral("terminée par FIN")));

        QTest::keyClick(view.table, Qt::Key_Down);
        // The heading holds the note HTML-escaped, so the escaped form is the one searched for.
        QVERIFY(view.detail->heading()->text().contains(badNote.toHtmlEscaped()));
        // A file that cannot be read lists no games.
        QCOMPARE(view.games->model()->rowCount(), 0);

        // F5 reads the folder again, with a session saved meanwhile, and stays on the chosen file.
        learner.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 5);
        // The new 8 March session is sorted after the others, so the chosen bad file stays on row
        // 1.
        QCOMPARE(view.table->currentIndex().row(), 1);
        QVERIFY(view.detail->heading()->text().contains(badNote.toHtmlEscaped()));
    }

    void neverWritesToTheFolder()
    {
        LearnerFolder learner;
        QTemporaryDir elsewhere;
        // The settings go to a separate folder, so whatever the window saves there stays out of
        // the snapshot.
        QSettings settings(elsewhere.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        const auto before = snapshot(learner.root());
        // The snapshot counts folders as well as files.
        QCOMPARE(before.size(), 6u); // the two folders and four files
        {
            // The window lives only in this block, so anything it writes while closing is caught
            // by the final snapshot.
            Seams seams;
            seams.saveAnswer = elsewhere.filePath(QStringLiteral("export.csv"));
            SuiviWindow window(seams.options(learner.profiles(), &settings));
            const SessionsView view(window);
            QVERIFY(view.read());
            window.show();
            // Sorting by every column and selecting every row covers each action that could save
            // state.
            for (int column = 0; column < SessionModel::ColumnCount; ++column) {
                view.table->sortByColumn(column, Qt::DescendingOrder);
                for (int row = 0; row < view.proxy->rowCount(); ++row) {
                    view.table->selectRow(row);
                }
            }
            QVERIFY(view.page->exportCsv());
            view.page->reload();
            QVERIFY(view.read());
            QVERIFY(seams.errors.isEmpty());
        }
        // Names, bytes and modification times must all be the same as before.
        QVERIFY(snapshot(learner.root()) == before);
    }

    void exportsTheTableAsShown()
    {
        LearnerFolder learner;
        QTemporaryDir elsewhere;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        // The descending number order is what the export must follow: file 4 comes first and file
        // 1 comes last.
        view.table->sortByColumn(SessionModel::Number, Qt::DescendingOrder);

        seams.saveAnswer = elsewhere.filePath(QStringLiteral("suivi.csv"));
        QVERIFY(view.page->exportCsv());
        // The suggestion is not the profile folder, which is never written to.
        QVERIFY(!seams.suggested.startsWith(learner.root()));
        QFile file(seams.saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file holds exactly the exporter's bytes for the sessions in view order.
        QCOMPARE(bytes, JournalReader::exportCsv(view.page->sessionsInViewOrder()));
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting on LF gives six pieces, because the CR LF after the last row leaves an empty
        // piece.
        QCOMPARE(lines.size(), 6); // header, four rows, nothing after the last CR LF
        // The duration is written as h:mm:ss here, not in the table's "10 min 50 s" form.
        QVERIFY(lines.at(1).startsWith("kolVUS-profil-4.txt;07/03/2024;10:00:00;10:10:50;0:10:50;"));
        QVERIFY(lines.at(4).startsWith("kolVUS-profil-1.txt;"));

        seams.saveAnswer.clear(); // the person cancels
        // A cancelled dialog returns false and reports no error.
        QVERIFY(!view.page->exportCsv());

        seams.saveAnswer = elsewhere.filePath(QStringLiteral("absent/suivi.csv"));
        QVERIFY(!view.page->exportCsv());
        // A missing parent folder makes the save fail, and the single error message carries the
        // system's reason.
        QCOMPARE(seams.errors.size(), 1);
        QCOMPARE(seams.errors.at(0),
            QStringLiteral(
                "Impossible d'enregistrer le fichier « %1 » : Aucun fichier ou dossier de ce type.")
                .arg(seams.saveAnswer));
    }

    void missingOrEmptyFolder_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "n'existe pas";
        QTest::newRow("empty") << true << "Aucun fichier kolVUS-profil-N.txt dans ce dossier.";
    }

    void missingOrEmptyFolder()
    {
        QFETCH(bool, exists);
        QFETCH(QString, message);

        // The profil sub-folder is created only in the "empty" case, so in the "missing" case the
        // window gets a path that does not exist.
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("profil"));
        if (exists) {
            QVERIFY(QDir().mkpath(folder));
        }
        Seams seams;
        SuiviWindow window(seams.options(folder));
        const SessionsView view(window);
        // The reading ends and reports its result even when there is no file to read.
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 0);
        QVERIFY2(window.statusBar()->currentMessage().contains(message),
            qPrintable(window.statusBar()->currentMessage()));
        QVERIFY(view.detail->heading()->text().contains(message.toHtmlEscaped()));
        // The empty totals still show every figure as zero, including "0 / 0".
        QCOMPARE(rowText(view.totals->model(), 0, SessionModel::Note),
            QStringLiteral("Total|0 séance|||0 s|0|0|0|0|0||0 / 0|"));
    }
    // The journals are read beside the window: a folder asked for while another is read is the one shown,
    // and the wait cursor goes once it is.
    void lastFolderAskedIsShown_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        // The second folder holds the four fixture files plus number 5; the unreadable one leaves
        // 4 sessions read.
        QTest::newRow("another folder") << true << 5 << "4 séances lues, 1 fichier illisible";
        QTest::newRow("a missing folder") << false << 0 << "n'existe pas";
    }

    void lastFolderAskedIsShown()
    {
        QFETCH(bool, exists);
        QFETCH(int, rows);
        QFETCH(QString, message);

        LearnerFolder first;
        LearnerFolder second;
        second.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        // The missing case asks for a sub-folder that is never created.
        const QString asked = exists ? second.profiles() : second.root() + QStringLiteral("/ailleurs");
        Seams seams;
        SuiviWindow window(seams.options(first.profiles()));
        const SessionsView view(window);
        // The reading starts as the window is built and is still going on right after
        // construction, with the wait cursor set.
        QVERIFY(view.page->isReading());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // The request comes while the first folder is still being read, so its result must not
        // replace this one.
        view.page->openFolder(asked);
        QVERIFY(view.read());
        QCOMPARE(view.page->folder(), asked);
        QCOMPARE(view.proxy->rowCount(), rows);
        QVERIFY2(window.statusBar()->currentMessage().contains(message),
            qPrintable(window.statusBar()->currentMessage()));
        // The override cursor is gone, which also means it was not set twice and left behind.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(window.statusBar()->findChildren<QProgressBar *>().isEmpty());
    }
};

REGISTER_TEST(SessionsPageTest);
#include "test_sessions_page.moc"
