// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/learner_store.h"
#include "registry.h"
#include "suivi/learners/learner_list_model.h"
#include "suivi/learners/learners_page.h"

#include <QtTest>

// The adult's learners page driven as the adult does: typing, picking a pictogram, clicking.
class LearnersPageTest : public QObject
{
    Q_OBJECT

private slots:
    void addRenameRemove()
    {
        QTemporaryDir home;
        // The trash under XDG_DATA_HOME then lands inside the temporary folder, where the end of
        // the test looks for it.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toLocal8Bit());
        const QString classer = home.filePath(QStringLiteral("Classer"));
        bool answer = false;
        QStringList questions;
        // The question callback records each question and returns whatever answer holds at that
        // moment, so the test picks the reply before each click.
        LearnersPage page(classer, [&](QWidget *, const QString &question) {
            questions << question;
            return answer;
        });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // A name missing: nothing added, the page says why.
        page.pictograms()->button(0)->click();
        page.addButton()->click();
        QCOMPARE(page.message()->text(), QStringLiteral("Le prénom est vide."));
        QCOMPARE(page.model()->rowCount(), 0);

        // Two learners named alike, each their own folder.
        page.nameEdit()->setText(QStringLiteral(" Léa "));
        page.addButton()->click();
        // A second learner with the same name but pictogram 2. The first keeps pictogram 0, as
        // checked below.
        page.nameEdit()->setText(QStringLiteral("Léa"));
        page.pictograms()->button(2)->click();
        page.addButton()->click();
        QCOMPARE(page.model()->rowCount(), 2);
        const QString first = page.model()->index(0).data(LearnerListModel::FolderRole).toString();
        const QString second = page.model()->index(1).data(LearnerListModel::FolderRole).toString();
        // Same name, separate folders.
        QVERIFY(first != second);
        QVERIFY(QFileInfo(first).isDir() && QFileInfo(second).isDir());

        // Rename with accents and a new pictogram: the folder stays.
        page.list()->setCurrentIndex(page.model()->index(0));
        QCOMPARE(page.nameEdit()->text(), QStringLiteral("Léa"));
        QVERIFY(page.pictograms()->button(0)->isChecked());
        page.nameEdit()->setText(QStringLiteral("Léa-Éloïse"));
        page.pictograms()->button(9)->click();
        page.changeButton()->click();
        LearnerStore stored(classer);
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().at(0).name, QStringLiteral("Léa-Éloïse"));
        // Pictogram button 9 is expected to be stored as coeur.
        QCOMPARE(stored.learners().at(0).pictogram, QStringLiteral("coeur"));
        // Renaming keeps the learner's folder path.
        QCOMPARE(stored.folderPath(stored.learners().at(0)), first);

        // Remove: asked first; a no keeps everything, a yes sends the folder to the trash.
        page.list()->setCurrentIndex(page.model()->index(1));
        page.removeButton()->click();
        QCOMPARE(questions.size(), 1);
        // The question begins with the learner's name. Answering no left the model with both rows.
        QVERIFY(questions.first().startsWith(QStringLiteral("Retirer Léa ?")));
        QCOMPARE(page.model()->rowCount(), 2);
        answer = true;
        page.removeButton()->click();
        QCOMPARE(page.model()->rowCount(), 1);
        QVERIFY(!QFileInfo::exists(second));
        // The removed folder keeps its own name in the trash's files folder.
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("share/Trash/files/")) + QFileInfo(second).fileName())
                    .isDir());
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().size(), 1);
    }
};

REGISTER_TEST(LearnersPageTest);
#include "test_learners_page.moc"
