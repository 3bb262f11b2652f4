// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"
#include "classroom/learner_store.h"
#include "classroom/pictograms.h"
#include "registry.h"
#include "suivi/journal_folders.h"
#include "suivi/learners/learner_list_model.h"
#include "suivi/learners/learners_page.h"
#include "suivi/learners/learners_page_parts.h"
#include "suivi/reading/csv_export.h"
#include "suivi/sessions/learner_choice.h"
#include "suivi/sessions/progress_chart.h"
#include "suivi/sessions/session_detail.h"
#include "suivi/sessions/session_model.h"
#include "suivi/sessions_view.h"
#include "suivi/suivi_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace journal_folders;

namespace {

// The columns the tests compare. The expected rows below show a row's cells in this order, joined
// by "|".
const QList<int> shownColumns { SessionModel::Number, SessionModel::Date, SessionModel::Learner,
    SessionModel::Edition, SessionModel::Archive };

// The rows of the table as shown, in the given columns.
QStringList shownRows(const SessionsView &view)
{
    QStringList rows;
    // Rows are read through the proxy, so they come in the table's own order, which is by date
    // across learners.
    for (int row = 0; row < view.proxy->rowCount(); ++row) {
        rows << cells(view.proxy, row, shownColumns);
    }
    return rows;
}

// Two learners of a machine, Léa's journals partly archived, each with the index the launcher keeps.
class TwoLearners
{
public:
    TwoLearners()
    {
        LearnerStore store(root());
        // An empty result from add is what these checks take as success. Léa gets the first
        // pictogram and Tom the second, as the pictogram check later expects.
        QVERIFY(store.add(QStringLiteral("Léa"), Pictograms::names().at(0)).isEmpty());
        QVERIFY(store.add(QStringLiteral("Tom"), Pictograms::names().at(1)).isEmpty());
        // This relies on learners() listing Léa before Tom. Every later use of lea and tom depends
        // on that order.
        lea = store.folderPath(store.learners().at(0));
        tom = store.folderPath(store.learners().at(1));
        // The archive's subfolder name is what the Archive column shows for the two journals
        // written into it.
        const QString leaArchive = GameFolder(lea).archives() + QStringLiteral("/2024-03-15 08-00");
        // With Léa on 4, 10 and 20 March and Tom on 5 and 12, the table for all learners
        // interleaves them: Léa, Tom, Léa, Tom, Léa.
        writeJournal(leaArchive, 1, march(4));
        writeJournal(leaArchive, 2, march(10));
        writeJournal(GameFolder(lea).profiles(), 1, march(20));
        writeJournal(GameFolder(tom).profiles(), 1, march(5));
        writeJournal(GameFolder(tom).profiles(), 2, march(12));
        // Léa's first file 1 is the archived one: the name came back after the archiving.
        writeIndex(lea,
            "date\t\xC3\xA9"
            "dition\tjournal\n2024-03-04T09:58:30\tclasser\tkolVUS-profil-1.txt\n"
            "2024-03-10T09:58:30\tclasser3\tkolVUS-profil-2.txt\n"
            "2024-03-20T09:58:30\tclasser3\tkolVUS-profil-1.txt\n");
        // Tom's first game was closed from outside: no journal noted, and his file 1 has no edition.
        writeIndex(tom,
            "date\t\xC3\xA9"
            "dition\tjournal\n2024-03-05T09:58:30\tclasser\t\n"
            "2024-03-12T09:58:30\tclasser3\tkolVUS-profil-2.txt\n");
    }
    QString root() const { return m_dir.path(); }
    QString lea;
    QString tom;

private:
    QTemporaryDir m_dir;
};

} // namespace

class LearnerChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void allLearnersThenOne()
    {
        TwoLearners machine;
        // The snapshot is compared again at the end, so the whole run must leave the learners'
        // tree untouched. That is why the CSV goes to another temporary folder.
        const auto before = snapshot(machine.root());
        QTemporaryDir elsewhere;
        Seams seams;
        // No folder is given, so the window takes its folder from the working directory set just
        // below.
        SuiviOptions options = seams.options({});
        options.classerFolder = machine.root();
        // Started from the menu, in the folder of the learners: all of them.
        const QString working = QDir::currentPath();
        QDir::setCurrent(machine.root());
        // If a check returns early, the guard still restores the working directory. Once reading
        // succeeds it is dismissed and the directory is restored by hand.
        auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        SuiviWindow window(options);
        const SessionsView view(window);
        QVERIFY(view.read());
        back.dismiss();
        QDir::setCurrent(working);
        window.show();

        QComboBox *combo = view.learnerCombo;
        QVERIFY(combo->isVisible());
        // The choice holds the entry for all learners, then one entry for each learner.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), QStringLiteral("Tous les élèves"));
        QCOMPARE(combo->itemText(1), QStringLiteral("Léa"));
        // Numbers restart with each learner's files. The Archive cell is filled only for the
        // archived journals, and Tom's first session has no edition, as his index gives none.
        QCOMPARE(shownRows(view),
            (QStringList { "1|lun. 04/03/2024|Léa|Classer des objets|2024-03-15 08-00",
                "1|mar. 05/03/2024|Tom||", "2|dim. 10/03/2024|Léa|Classer 3 objets|2024-03-15 08-00",
                "2|mar. 12/03/2024|Tom|Classer 3 objets|", "1|mer. 20/03/2024|Léa|Classer 3 objets|" }));
        // With all learners shown, every compared column is visible. Compare this with the columns
        // hidden once Tom is chosen.
        for (const int column : shownColumns) {
            QVERIFY(!view.table->isColumnHidden(column));
        }
        // Each learner's pictogram beside the name, so that two learners of one name can be told apart.
        const auto pictogramShown = [&](int row) {
            const QModelIndex cell = view.proxy->index(row, SessionModel::Learner);
            return cell.data(Qt::DecorationRole).value<QPixmap>().toImage();
        };
        // The pictogram is expected at the table's font height, so the reference is rendered at
        // that same side. Rows 0, 1 and 4 are Léa, Tom and Léa.
        const int side = view.table->fontMetrics().height();
        for (const auto &[row, pictogram] : { std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 4, 0 } }) {
            QCOMPARE(
                pictogramShown(row), Pictograms::render(Pictograms::names().at(pictogram), side).toImage());
        }

        // Who played: in the chosen session's heading, and in the tip of each bar of the chart.
        const QString heading = view.detail->heading()->text();
        // With nothing chosen yet, the heading shows the newest session, row 4.
        QVERIFY2(heading.startsWith(QStringLiteral("<b>Léa</b> : <b>Séance du mer. 20/03/2024</b>")),
            qPrintable(heading));
        view.table->selectRow(1);
        QVERIFY2(view.detail->heading()->text().startsWith(QStringLiteral("<b>Tom</b> : ")),
            qPrintable(view.detail->heading()->text()));
        // The chart must have a real size and be exposed before the mouse can find a bar in it.
        window.resize(1024, 768);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ProgressChart *chart = view.chart;
        // Bar 1 at value 0.5 sits inside the bottom of the second bar, which is Tom's session of 5
        // March.
        QTest::mouseMove(chart, chart->chartLayout().position(1, 0.5).toPoint());
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Tom : mardi 5 mars 2024, ")),
            qPrintable(QToolTip::text()));

        // The save dialog answers with this path, so the export runs without a person.
        seams.saveAnswer = elsewhere.filePath(QStringLiteral("classe.csv"));
        QVERIFY(view.page->exportCsv());
        QFile file(seams.saveAnswer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = csvLines(file.readAll());
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).endsWith(QStringLiteral(";Remarque;Archive;Élève;Édition")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(";oui;;2024-03-15 08-00;Léa;Classer des objets")));
        QVERIFY(lines.at(2).endsWith(QStringLiteral(";oui;;;Tom;")));
        QVERIFY(lines.at(5).endsWith(QStringLiteral(";oui;;;Léa;Classer 3 objets")));

        // Tom alone, as the adult picks him with the keyboard: his name needs no column of its own.
        combo->setFocus();
        // Two presses from the first entry pass Léa and land on Tom, at index 2.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Tom"));
        QVERIFY(view.read());
        QCOMPARE(shownRows(view),
            (QStringList { "1|mar. 05/03/2024|Tom||", "2|mar. 12/03/2024|Tom|Classer 3 objets|" }));
        // With Tom alone, neither the learner nor the archive column is shown.
        QVERIFY(view.table->isColumnHidden(SessionModel::Learner));
        QVERIFY(view.table->isColumnHidden(SessionModel::Archive));
        QCOMPARE(view.page->folder(), GameFolder(machine.tom).profiles());
        // The export still names the learner, even though the table hides that column.
        QVERIFY(
            JournalReader::exportCsv(view.page->sessionsInViewOrder()).contains(";Tom;Classer 3 objets\r\n"));

        // Reloading keeps the learner chosen, and his two sessions stay shown.
        view.page->reload();
        QVERIFY(view.read());
        QCOMPARE(combo->currentText(), QStringLiteral("Tom"));
        QCOMPARE(view.proxy->rowCount(), 2);
        // No error dialog was raised, and nothing was written inside the learners' tree.
        QVERIFY(seams.errors.isEmpty());
        QVERIFY(snapshot(machine.root()) == before);
    }

    // A folder chosen by hand is a learner's if it is one's profile folder; any other still reads as today.
    void folderChosenByHand()
    {
        TwoLearners machine;
        QTemporaryDir other;
        // This profile folder belongs to no learner of the machine.
        const QString otherProfiles = GameFolder(other.path()).profiles();
        writeJournal(otherProfiles, 7, march(8));
        Seams seams;
        SuiviOptions options = seams.options(otherProfiles);
        options.classerFolder = machine.root();
        SuiviWindow window(options);
        const SessionsView view(window);
        QVERIFY(view.read());

        QComboBox *combo = view.learnerCombo;
        // Index -1 leaves the choice empty, showing its placeholder instead of a learner.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), QStringLiteral("Autre dossier"));
        // A folder outside the learners has no learner, edition or archive to show.
        QCOMPARE(shownRows(view), (QStringList { "7|ven. 08/03/2024|||" }));
        QVERIFY(view.table->isColumnHidden(SessionModel::Learner));
        QVERIFY(view.table->isColumnHidden(SessionModel::Edition));

        // Opening Léa's profile folder by hand selects her in the choice. Her archived journals
        // are then listed with the current one.
        view.page->openFolder(GameFolder(machine.lea).profiles());
        QVERIFY(view.read());
        QCOMPARE(combo->currentText(), QStringLiteral("Léa"));
        QCOMPARE(view.proxy->rowCount(), 3);
        QCOMPARE(
            cells(view.proxy, 2, shownColumns), QStringLiteral("1|mer. 20/03/2024|Léa|Classer 3 objets|"));

        // No learners on this machine: no choice to make.
        QTemporaryDir empty;
        SuiviOptions alone = seams.options(otherProfiles);
        // A learners folder that holds no learner leaves nothing to choose.
        alone.classerFolder = empty.path();
        SuiviWindow plain(alone);
        const SessionsView plainView(plain);
        QVERIFY(plainView.read());
        // The window is never shown, so visibility is asked relative to it rather than on screen.
        QVERIFY(!plainView.learnerChoice->isVisibleTo(&plain));
        QCOMPARE(plainView.proxy->rowCount(), 1);
    }

    // The learners window opens on the window's own learners folder, once however often it is asked for,
    // and a learner added there is offered at once in the choice above the table.
    void learnersWindowFeedsTheChoice()
    {
        TwoLearners machine;
        Seams seams;
        SuiviOptions options = seams.options(GameFolder(machine.lea).profiles());
        options.classerFolder = machine.root();
        SuiviWindow window(options);
        const SessionsView view(window);
        QVERIFY(view.read());
        QAction *learners = nullptr;
        for (QAction *action : window.findChildren<QAction *>()) {
            // The action is found by its text, mnemonic marker included.
            if (action->text() == QStringLiteral("É&lèves de cet ordinateur…")) {
                learners = action;
            }
        }
        QVERIFY(learners && learners->isEnabled());
        // Triggering twice must still leave a single learners page.
        learners->trigger();
        learners->trigger();
        const auto pages = window.findChildren<LearnersPage *>();
        QCOMPARE(pages.size(), 1);
        LearnersPage *page = pages.first();
        const LearnersPageParts parts(*page);
        QCOMPARE(parts.model->rowCount(), 2);

        parts.name->setText(QStringLiteral("Inès"));
        // The third pictogram is not used by Léa or Tom.
        parts.pictograms->button(2)->click();
        parts.add->click();
        // The choice now holds the entry for all learners plus three learners, with Inès last.
        QCOMPARE(view.learnerCombo->count(), 4);
        QCOMPARE(view.learnerCombo->itemText(3), QStringLiteral("Inès"));
        page->close();

        // Without a learners folder there is no window to open.
        SuiviWindow plain(seams.options(GameFolder(machine.lea).profiles()));
        const SessionsView plainView(plain);
        QVERIFY(plainView.read());
        for (QAction *action : plain.findChildren<QAction *>()) {
            // The check passes when no action has this text, or when the one that does is
            // disabled.
            QVERIFY(action->text() != learners->text() || !action->isEnabled());
        }
    }
};

REGISTER_TEST(LearnerChoiceTest);
#include "test_learner_choice.moc"
