// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"
#include "suivi/pictures/picture_folder_model.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/reading/csv_export.h"
#include "suivi/reading/journal_parser.h"
#include "suivi/sessions/progress_chart.h"
#include "suivi/sessions/session_detail.h"
#include "suivi/sessions/session_model.h"
#include "suivi/sessions_view.h"
#include "suivi/start_folder.h"
#include "suivi/suivi_window.h"

#include <QChart>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <map>

namespace {

QByteArray w1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    return encoder.encode(text);
}

// Four profile files as a learner's folder holds them: a won game, a file that is not a journal, a run
// stopped right after "Début", and a longer session.
const QByteArray wonGame
    = w1252(u"09:00:01 - Début\r\n09:00:30 - Aide\r\n09:00:35 - Aide\r\n"
            u"09:00:41 - Vérification : \r\n    incorrect\r\n09:00:50 - Aide\r\n"
            u"09:01:00 - Aide\r\n09:01:10 - Vérification : \r\n    correct incomplet\r\n"
            u"09:01:20 - Vérification : \r\n    correct\r\n09:01:23 - Nouvelle partie\r\n"
            u"09:01:30 - Aide\r\n09:02:05 - Vérification finale automatique\r\n"
            u"09:02:05 - Vérification : \r\n    vide\r\n09:02:07 - Fin\r\n");
const QByteArray notJournal = w1252(u"09:00:01 - Début\r\n09:00:02 - Aide") + "\x81\r\n";
const QByteArray stoppedShort = w1252(u"14:00:01 - Début\r\n");
const QByteArray longer
    = w1252(u"10:00:00 - Début\r\n10:05:00 - Vérification : \r\n    correct\r\n"
            u"10:05:03 - Nouvelle partie\r\n10:10:40 - Aide\r\n"
            u"10:10:50 - Vérification finale automatique\r\n10:10:50 - Vérification : \r\n"
            u"    incorrect\r\n10:10:50 - Fin\r\n");
const QString badNote = QStringLiteral(
    "L'octet 0x81 de la ligne 2 n'est pas un caractère Windows-1252 : ce n'est pas un journal du jeu.");

void writeProfile(const QString &folder, int n, const QByteArray &bytes, const QDateTime &modified)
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

// Everything under a folder as a person could check it: names, bytes and modification times.
struct Entry
{
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const Entry &) const = default;
};
std::map<QString, Entry> snapshot(const QString &folder)
{
    std::map<QString, Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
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
        if (column < SessionModel::Learner || column > SessionModel::Archive) {
            cells << model->index(row, column).data().toString();
        }
    }
    return cells.join(u'|');
}

QString numbersInViewOrder(const SessionsView &view)
{
    QStringList numbers;
    for (int row = 0; row < view.proxy->rowCount(); ++row) {
        numbers << view.proxy->index(row, SessionModel::Number).data().toString();
    }
    return numbers.join(u' ');
}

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

// count sessions of the longer journal, perDay a day from Friday 1 March 2024 on.
QList<JournalSession> sessionsOverDays(int count, int perDay)
{
    QList<JournalSession> sessions;
    for (int i = 0; i < count; ++i) {
        JournalSession session = JournalReader::parse(longer);
        session.fileName = QStringLiteral("kolVUS-profil-%1.txt").arg(i + 1);
        session.modified = QDateTime(QDate(2024, 3, 1).addDays(i / perDay), QTime(11, 0).addSecs(i % perDay));
        sessions << session;
    }
    return sessions;
}

// Where the chart's view shows a point of its bars' values.
QPoint barPoint(const ProgressChart &chart, qreal bar, qreal value)
{
    QAbstractSeries *bars = chart.chart()->series().constFirst();
    return chart.mapFromScene(chart.chart()->mapToPosition(QPointF(bar, value), bars));
}

// Checks the dates under the bars as the adult sees them: each drawn whole, centred under its own bar, inside
// the view and clear of the next, one bar in k and the newest among them. Gives the bars labelled.
void checkDrawnDates(const ProgressChart &chart, QList<int> *labelled)
{
    const QStringList categories = chart.categories();
    QList<const QGraphicsTextItem *> drawn;
    for (const QGraphicsItem *item : chart.scene()->items()) {
        const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
        if (text && text->isVisible() && categories.contains(text->toPlainText())) {
            drawn << text;
        }
    }
    const auto place = [&](const QGraphicsTextItem *text) {
        return chart.mapFromScene(text->sceneBoundingRect()).boundingRect();
    };
    std::sort(drawn.begin(), drawn.end(), [&](const QGraphicsTextItem *a, const QGraphicsTextItem *b) {
        return place(a).left() < place(b).left();
    });
    QStringList texts;
    labelled->clear();
    for (const QGraphicsTextItem *text : std::as_const(drawn)) {
        texts << text->toPlainText();
        *labelled << int(categories.indexOf(texts.constLast()));
    }
    QCOMPARE(texts, chart.shownLabels());
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.constLast(), categories.constLast());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QRect rect = place(drawn.at(i));
        QVERIFY2(chart.viewport()->rect().contains(rect), qPrintable(texts.at(i)));
        QVERIFY2(std::abs(rect.center().x() - barPoint(chart, labelled->at(i), 0).x()) <= 1,
            qPrintable(texts.at(i)));
        if (i > 0) {
            QVERIFY2(place(drawn.at(i - 1)).right() < rect.left(), qPrintable(texts.at(i)));
        }
        if (i > 1) {
            QCOMPARE(labelled->at(i) - labelled->at(i - 1), labelled->at(1) - labelled->at(0));
        }
    }
}

} // namespace

class SuiviWindowTest : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(view.table->columnSpan(0, SessionModel::Start), 1);
        QCOMPARE(table->index(1, SessionModel::Note).data().toString(), badNote);

        QCOMPARE(rowText(view.totals->model(), 0, SessionModel::Note),
            QStringLiteral("Total|3 séances|||12 min 56 s|2|2|2|2|6|couleurs|2 / 3|1 fichier illisible"));
        // The totals follow the table's columns.
        for (int column = 0; column < SessionModel::Note; ++column) {
            QCOMPARE(view.totals->columnWidth(column), view.table->columnWidth(column));
        }

        QCOMPARE(view.chart->categories(), (QStringList { "04/03", "06/03", "07/03" }));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("1 fichier illisible")),
            qPrintable(window.statusBar()->currentMessage()));
    }

    void chartDatesOneInK_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<bool>("everyDate");

        QTest::newRow("one session") << 1 << 1 << true;
        QTest::newRow("three sessions: every date") << 3 << 1 << true;
        QTest::newRow("sixty sessions: one date in k") << 60 << 1 << false;
        QTest::newRow("four sessions a day: numbered dates") << 40 << 4 << false;
    }

    void chartDatesOneInK()
    {
        QFETCH(int, sessions);
        QFETCH(int, perDay);
        QFETCH(bool, everyDate);

        ProgressChart chart;
        chart.setSessions(sessionsOverDays(sessions, perDay));
        chart.resize(460, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        QList<int> labelled;
        checkDrawnDates(chart, &labelled);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(labelled.size() == sessions, everyDate);

        if (!everyDate) {
            // A wider chart has room for more of them.
            chart.resize(1200, 300);
            QCoreApplication::processEvents();
            QList<int> wider;
            checkDrawnDates(chart, &wider);
            QVERIFY2(wider.size() > labelled.size(), qPrintable(chart.shownLabels().join(u' ')));
        }
    }

    void chartValuesWholeAndRound_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("highest"); // checks of the busiest session

        QTest::newRow("a low chart") << 190 << 18;
        QTest::newRow("a low chart, long sessions") << 190 << 2400;
        QTest::newRow("a very low chart") << 130 << 9;
        QTest::newRow("a tall chart") << 600 << 18;
        QTest::newRow("a tall chart, an odd top") << 600 << 73;
    }

    // The values beside the bars as the adult reads them: each drawn whole (Qt Charts writes "..." for a
    // label that has no room), from 0 up at least to the highest bar, a round step apart.
    void chartValuesWholeAndRound()
    {
        QFETCH(int, height);
        QFETCH(int, highest);

        QList<JournalSession> sessions = sessionsOverDays(5, 1);
        for (JournalSession &session : sessions) {
            session.summary.checks = { 1, 1, 1, 0 };
            session.summary.gamesFinished = 1;
        }
        sessions[2].summary.checks = { highest, 0, 0, 0 };
        ProgressChart chart;
        chart.setSessions(sessions);
        chart.resize(460, height);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();

        const QRectF plot = chart.chart()->plotArea();
        QList<std::pair<qreal, QString>> values; // from the bottom up
        for (const QGraphicsItem *item : chart.scene()->items()) {
            const auto *text = qgraphicsitem_cast<const QGraphicsTextItem *>(item);
            const QRectF place = text ? text->sceneBoundingRect() : QRectF();
            if (text && text->isVisible() && place.right() <= plot.left() + 1
                && place.center().y() >= plot.top() - place.height()
                && place.center().y() <= plot.bottom() + place.height()) {
                values.append({ -place.center().y(), text->toPlainText() });
            }
        }
        std::sort(values.begin(), values.end());
        QStringList texts;
        for (const auto &value : std::as_const(values)) {
            texts << value.second;
        }
        const QString shown = texts.join(u' ');
        QVERIFY2(values.size() >= 3, qPrintable(shown));
        QList<int> numbers;
        for (const QString &text : std::as_const(texts)) {
            bool whole = false;
            numbers << text.toInt(&whole);
            QVERIFY2(whole, qPrintable(shown));
        }
        const int step = numbers.at(1) - numbers.at(0);
        int power = step;
        while (power % 10 == 0) {
            power /= 10;
        }
        QVERIFY2(numbers.constFirst() == 0 && (power == 1 || power == 2 || power == 5), qPrintable(shown));
        for (qsizetype i = 1; i < numbers.size(); ++i) {
            QVERIFY2(numbers.at(i) - numbers.at(i - 1) == step, qPrintable(shown));
        }
        QVERIFY2(numbers.constLast() >= highest && numbers.constLast() < highest + step, qPrintable(shown));
    }

    // A chart too narrow for its legend cuts the names short, and gives each whole in its tool tip.
    void narrowLegendTellsItsNames()
    {
        ProgressChart chart;
        chart.setSessions(sessionsOverDays(3, 1));
        chart.resize(280, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCoreApplication::processEvents();
        QStringList tips;
        for (const QGraphicsItem *item : chart.scene()->items()) {
            if (item->isVisible() && !item->toolTip().isEmpty()) {
                tips << item->toolTip();
            }
        }
        QVERIFY2(tips.contains(QStringLiteral("Partielles ou vides")), qPrintable(tips.join(u'|')));
    }

    void barsAnswerTheMouse()
    {
        LearnerFolder learner;
        Seams seams;
        SuiviWindow window(seams.options(learner.profiles()));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.resize(1024, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const ProgressChart *chart = view.chart;
        QCOMPARE(view.table->currentIndex().row(), 3);

        // The first bar is the first session's: its tip names it, a click chooses it.
        const QPoint first = barPoint(*chart, 0, 0.5);
        QTest::mouseMove(chart->viewport(), first);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(
            QToolTip::text().contains(QStringLiteral("lundi 4 mars 2024, 09:00:01 (kolVUS-profil-1.txt)")),
            qPrintable(QToolTip::text()));
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(view.table->currentIndex().row(), 0);
        // The bad file has no bar: the last one is the fourth file's.
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, barPoint(*chart, 2, 0.5));
        QCOMPARE(view.table->currentIndex().row(), 3);
    }

    void columnsAsWideAsTheirCells_data()
    {
        QTest::addColumn<QList<int>>("journals"); // profile numbers, a day apart from Monday 4 March 2024
        QTest::addColumn<QList<int>>("notJournals"); // the days after
        QTest::addColumn<Qt::SortOrder>("dateOrder");
        QTest::addColumn<int>("widestCellColumn");

        QTest::newRow("the widest day name") << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << QList<int>()
                                             << Qt::AscendingOrder << int(SessionModel::Date);
        QTest::newRow("rows shown in another order")
            << QList<int> { 1, 2, 3, 4, 5, 6, 123456789 } << QList<int>() << Qt::DescendingOrder
            << int(SessionModel::Number);
        // Two digits fewer, but an icon: the file that is not a journal has the widest number.
        QTest::newRow("an icon beside a number") << QList<int> { 9999999 } << QList<int> { 99999 }
                                                 << Qt::AscendingOrder << int(SessionModel::Number);
    }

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
        QTest::newRow("duration, descending")
            << int(SessionModel::Duration) << Qt::DescendingOrder << "4 1 3 2";
        QTest::newRow("help clicks") << int(SessionModel::HelpClicks) << Qt::DescendingOrder << "1 4 3 2";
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
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The newest session is chosen at start; the arrow keys move through the others.
        QCOMPARE(view.table->currentIndex().row(), 3);
        view.table->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(view.table, Qt::Key_Up);
        }
        QCOMPARE(view.table->currentIndex().row(), 0);

        const QAbstractItemModel *games = view.detail->games()->model();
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
        view.detail->games()->setCurrentIndex(games->index(1, 0));
        QTest::keyClick(view.detail->games(), Qt::Key_Return);
        QCOMPARE(view.detail->tabs()->currentWidget(), view.detail->journal());
        QCOMPARE(view.detail->journal()->textCursor().selectedText(),
            QStringLiteral("09:01:23 - Nouvelle partie"));
        // é is the same byte in Windows-1252 and Latin-1.
        view.detail->tabs()->setCurrentWidget(view.detail->journal());
        QCOMPARE(view.detail->journal()->toPlainText(), QString::fromLatin1(wonGame).remove(u'\r'));
        view.detail->tabs()->setCurrentWidget(view.detail->games());
        QVERIFY(view.detail->heading()->text().contains(QStringLiteral("terminée par FIN")));

        QTest::keyClick(view.table, Qt::Key_Down);
        QVERIFY(view.detail->heading()->text().contains(badNote.toHtmlEscaped()));
        QCOMPARE(view.detail->games()->model()->rowCount(), 0);

        // F5 reads the folder again, with a session saved meanwhile, and stays on the chosen file.
        learner.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 5);
        QCOMPARE(view.table->currentIndex().row(), 1);
        QVERIFY(view.detail->heading()->text().contains(badNote.toHtmlEscaped()));
    }

    // The Fichier menu and the status bar belong to the page shown: on the pictures page, F5 lists the
    // pictures again and Ctrl+O asks for a folder of pictures; the journals are left as they were.
    void menuAndStatusFollowThePageShown()
    {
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
        options.choosePicturesFolder = [&](QWidget *, const QString &) { return picturesAnswer; };
        SuiviWindow window(std::move(options));
        const SessionsView view(window);
        QVERIFY(view.read());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString sessionsStatus = window.statusBar()->currentMessage();
        QVERIFY2(sessionsStatus.startsWith(QStringLiteral("3 séances lues")), qPrintable(sessionsStatus));

        auto *pages = qobject_cast<QTabWidget *>(window.centralWidget());
        QVERIFY(pages);
        pages->setCurrentWidget(window.findChild<PicturesPage *>());
        QCOMPARE(window.statusBar()->currentMessage(), QString());
        PictureFolderModel &model = *window.findChild<PicturesPage *>()->model();
        model.setRefreshDelay(60 * 60 * 1000); // only F5 lists the folder again
        QCOMPARE(model.rowCount(), 1);
        writePicture(QDir(pictures.path()).filePath(QStringLiteral("b.bmp")));
        learner.add(5, longer, QDateTime(QDate(2024, 3, 8), QTime(10, 10, 51)));
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(view.proxy->rowCount(), 4);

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
        QCOMPARE(view.proxy->rowCount(), 5);
        QVERIFY2(window.statusBar()->currentMessage().startsWith(QStringLiteral("4 séances lues")),
            qPrintable(window.statusBar()->currentMessage()));
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(!seams.suggested.isEmpty());
        QCOMPARE(window.findChild<PicturesPage *>()->folder(), otherPictures.path());
        QVERIFY(seams.errors.isEmpty());
    }

    void neverWritesToTheFolder()
    {
        LearnerFolder learner;
        QTemporaryDir elsewhere;
        QSettings settings(elsewhere.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        const auto before = snapshot(learner.root());
        QCOMPARE(before.size(), 6u); // the two folders and four files
        {
            Seams seams;
            seams.saveAnswer = elsewhere.filePath(QStringLiteral("export.csv"));
            SuiviWindow window(seams.options(learner.profiles(), &settings));
            const SessionsView view(window);
            QVERIFY(view.read());
            window.show();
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
        view.table->sortByColumn(SessionModel::Number, Qt::DescendingOrder);

        seams.saveAnswer = elsewhere.filePath(QStringLiteral("suivi.csv"));
        QVERIFY(view.page->exportCsv());
        // The suggestion is not the profile folder, which is never written to.
        QVERIFY(!seams.suggested.startsWith(learner.root()));
        QFile file(seams.saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, JournalReader::exportCsv(view.page->sessionsInViewOrder()));
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 6); // header, four rows, nothing after the last CR LF
        QVERIFY(lines.at(1).startsWith("kolVUS-profil-4.txt;07/03/2024;10:00:00;10:10:50;0:10:50;"));
        QVERIFY(lines.at(4).startsWith("kolVUS-profil-1.txt;"));

        seams.saveAnswer.clear(); // the person cancels
        QVERIFY(!view.page->exportCsv());

        seams.saveAnswer = elsewhere.filePath(QStringLiteral("absent/suivi.csv"));
        QVERIFY(!view.page->exportCsv());
        QCOMPARE(seams.errors.size(), 1);
        QCOMPARE(seams.errors.at(0),
            QStringLiteral(
                "Impossible d'enregistrer le fichier « %1 » : Aucun fichier ou dossier de ce type.")
                .arg(seams.saveAnswer));
    }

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
        QSettings settings(other.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.setValue(QLatin1String(SessionsPage::settingsKey), remembered);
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

        seams.folderAnswer.clear(); // cancelled: nothing changes
        view.page->chooseFolder();
        QVERIFY(view.read());
        QCOMPARE(view.page->folder(), first.profiles());

        seams.folderAnswer = second.profiles();
        view.page->chooseFolder();
        QVERIFY(view.read());
        QCOMPARE(view.page->folder(), second.profiles());
        QCOMPARE(view.proxy->rowCount(), 5);
        QCOMPARE(settings.value(QLatin1String(SessionsPage::settingsKey)).toString(), second.profiles());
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

        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("profil"));
        if (exists) {
            QVERIFY(QDir().mkpath(folder));
        }
        Seams seams;
        SuiviWindow window(seams.options(folder));
        const SessionsView view(window);
        QVERIFY(view.read());
        QCOMPARE(view.proxy->rowCount(), 0);
        QVERIFY2(window.statusBar()->currentMessage().contains(message),
            qPrintable(window.statusBar()->currentMessage()));
        QVERIFY(view.detail->heading()->text().contains(message.toHtmlEscaped()));
        QCOMPARE(rowText(view.totals->model(), 0, SessionModel::Note),
            QStringLiteral("Total|0 séance|||0 s|0|0|0|0|0||0 / 0|"));
    }
};

REGISTER_TEST(SuiviWindowTest);
#include "test_suivi_window.moc"
