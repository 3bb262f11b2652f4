// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/learner_store.h"
#include "classroom/pictograms.h"
#include "registry.h"
#include "suivi/learners/learner_list_model.h"
#include "suivi/learners/learners_page.h"
#include "suivi/learners/learners_page_parts.h"

#include <QtTest>

// The adult's learners page driven as the adult does: typing, picking a pictogram, clicking.
class LearnersPageTest : public QObject
{
    Q_OBJECT

private slots:
    // One page taken through adding, renaming and removing, with the model, the stored list and
    // the folders checked after each step.
    void addRenameRemove()
    {
        const ClasserHome home;
        const QString classer = home.folder;
        // Returned by the confirmation callback; it stays false for the first remove click and is
        // set to true before the second.
        bool answer = false;
        // Collects every question the page asks, so the test can count the confirmations.
        QStringList questions;
        LearnersPage page(classer, [&](QWidget *, const QString &question) {
            questions << question;
            return answer;
        });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const LearnersPageParts parts(page);
        QVERIFY(parts.found());

        // A name missing: nothing added, the page says why.
        parts.pictograms->button(0)->click();
        // The pictogram is chosen but the name is empty, so the add is refused and the model stays
        // at zero rows.
        parts.add->click();
        QCOMPARE(parts.message->text(), QStringLiteral("Le prénom est vide."));
        QCOMPARE(parts.model->rowCount(), 0);

        // Two learners named alike, each their own folder.
        parts.name->setText(QStringLiteral(" Léa "));
        parts.add->click();
        // Same name with pictogram 2: accepted as a second learner.
        parts.name->setText(QStringLiteral("Léa"));
        parts.pictograms->button(2)->click();
        parts.add->click();
        QCOMPARE(parts.model->rowCount(), 2);
        // FolderRole gives each learner's folder path; the two must differ and both must exist as
        // directories.
        const QString first = parts.model->index(0).data(LearnerListModel::FolderRole).toString();
        const QString second = parts.model->index(1).data(LearnerListModel::FolderRole).toString();
        QVERIFY(first != second);
        QVERIFY(QFileInfo(first).isDir() && QFileInfo(second).isDir());

        // Rename with accents and a new pictogram: the folder stays.
        parts.list->setCurrentIndex(parts.model->index(0));
        // Selecting row 0 loads its trimmed name into the field and checks its pictogram button.
        QCOMPARE(parts.name->text(), QStringLiteral("Léa"));
        QVERIFY(parts.pictograms->button(0)->isChecked());
        parts.name->setText(QStringLiteral("Léa-Éloïse"));
        // Button 9 is stored as the pictogram name "coeur".
        parts.pictograms->button(9)->click();
        parts.change->click();
        // Read straight from the classer folder rather than through the page's model, so the check
        // proves the change was written to disk.
        LearnerStore stored(classer);
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().at(0).name, QStringLiteral("Léa-Éloïse"));
        QCOMPARE(stored.learners().at(0).pictogram, QStringLiteral("coeur"));
        // Renaming keeps the learner's folder path.
        QCOMPARE(stored.folderPath(stored.learners().at(0)), first);

        // Remove: asked first; a no keeps everything, a yes sends the folder to the trash.
        parts.list->setCurrentIndex(parts.model->index(1));
        // With answer still false, one question is asked and the row is kept.
        parts.remove->click();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().startsWith(QStringLiteral("Retirer Léa ?")));
        QCOMPARE(parts.model->rowCount(), 2);
        answer = true;
        // Now answered yes: the row goes and the folder is moved into the trash rather than being
        // left in place.
        parts.remove->click();
        QCOMPARE(parts.model->rowCount(), 1);
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(QFileInfo(home.trashed(QFileInfo(second).fileName())).isDir());
        // The reload shows that the stored list dropped the removed learner too.
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().size(), 1);
        QCOMPARE(parts.message->text(),
            QStringLiteral("Léa n'est plus dans la liste ; son dossier est dans la corbeille."));
    }

    // However the adult picks a learner in the list, the page shows that learner for editing.
    void pickingALearnerShowsThem_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse click") << "click";
        QTest::newRow("arrow key") << "key";
    }
    void pickingALearnerShowsThem()
    {
        QFETCH(QString, how);
        const ClasserHome home;
        // The confirmation callback says no, but this test never removes anyone.
        LearnersPage page(home.folder, [](QWidget *, const QString &) { return false; });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const LearnersPageParts parts(page);
        // Zoé is added first, so she is row 0, with pictogram 3; Tom follows with pictogram 5.
        for (const auto &[name, pictogram] : { std::pair { "Zoé", 3 }, std::pair { "Tom", 5 } }) {
            parts.name->setText(QString::fromUtf8(name));
            parts.pictograms->button(pictogram)->click();
            parts.add->click();
        }
        QCOMPARE(parts.message->text(), QStringLiteral("Tom fait maintenant partie de la liste."));
        // Selection, current index and name field are cleared, so the checks below pass only if
        // the pick itself fills the form.
        parts.list->clearSelection();
        parts.list->setCurrentIndex({});
        parts.name->clear();

        const QModelIndex zoe = parts.model->index(0);
        if (how == QLatin1String("click")) {
            // Clicks the centre of Zoé's row in the list's viewport.
            QTest::mouseClick(
                parts.list->viewport(), Qt::LeftButton, {}, parts.list->visualRect(zoe).center());
        } else {
            parts.list->setFocus();
            // With no current index, Down makes the first row, Zoé, current.
            QTest::keyClick(parts.list, Qt::Key_Down);
        }
        QCOMPARE(parts.list->currentIndex(), zoe);
        QCOMPARE(parts.name->text(), QStringLiteral("Zoé"));
        QVERIFY(parts.pictograms->button(3)->isChecked());
        QVERIFY(parts.change->isEnabled());
        QVERIFY(parts.remove->isEnabled());
    }

    // Two learners the chooser would show as the same button are refused; the same name with another
    // pictogram is not.
    void twinsAreRefused()
    {
        const ClasserHome home;
        LearnersPage page(home.folder, [](QWidget *, const QString &) { return false; });
        // The page is never shown; findChild still finds its children.
        const LearnersPageParts parts(page);
        const auto add = [&](const QString &name, int pictogram) {
            parts.name->setText(name);
            parts.pictograms->button(pictogram)->click();
            parts.add->click();
        };
        add(QStringLiteral("Léa"), 2);
        // Differs from the first Léa only in case and has the same pictogram, so it is refused and
        // the message uses the stored spelling.
        add(QStringLiteral("léa"), 2);
        QVERIFY2(parts.message->text().startsWith(
                     QStringLiteral("Léa est déjà dans la liste avec le pictogramme")),
            qPrintable(parts.message->text()));
        QCOMPARE(parts.model->rowCount(), 1);
        // Same name with another pictogram is accepted.
        add(QStringLiteral("Léa"), 4);
        QCOMPARE(parts.model->rowCount(), 2);

        // Nor can a change make one: the second Léa cannot take the first one's pictogram, but keeps her own.
        parts.list->setCurrentIndex(parts.model->index(1));
        // Row 1 taking pictogram 2 would make a twin of row 0, so the change is refused.
        parts.pictograms->button(2)->click();
        parts.change->click();
        QVERIFY(parts.message->text().startsWith(QStringLiteral("Léa est déjà dans la liste")));
        // Keeping her own pictogram 4 is accepted and reported as saved.
        parts.pictograms->button(4)->click();
        parts.change->click();
        QCOMPARE(parts.message->text(), QStringLiteral("Changements enregistrés pour Léa."));
        LearnerStore stored(home.folder);
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().size(), 2);
        // Button 4 stores the name at index 4 of Pictograms::names().
        QCOMPARE(stored.learners().at(1).pictogram, Pictograms::names().at(4));
    }

    // A list that cannot be read is shown as such and never written over: adding, changing and removing
    // are refused, and the file stays as the adult left it.
    void unreadableListIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad JSON") << QByteArray(R"({"learners":[{"folder":"eleve-1",)")
                                  << QStringLiteral("n'est pas une liste d'élèves lisible");
        QTest::newRow("not an object") << QByteArray(R"([{"folder":"eleve-1","name":"Léa"}])")
                                       << QStringLiteral("la liste « learners » manque");
        QTest::newRow("learners not a list")
            << QByteArray(R"({"learners":"Léa"})") << QStringLiteral("la liste « learners » manque");
        // Empty content means eleves.json is made a directory instead of a file.
        QTest::newRow("a folder, not a file") << QByteArray() << QStringLiteral("n'a pas pu être lu");
    }
    void unreadableListIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const ClasserHome home;
        const QString classer = home.folder;
        const QString list = classer + QStringLiteral("/eleves.json");
        // An existing learner folder, so the final listing can show that nothing else was added.
        QVERIFY(QDir().mkpath(classer + QStringLiteral("/eleve-1")));
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(list));
        } else {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // The confirmation callback says yes, so nothing here is stopped by a question.
        LearnersPage page(classer, [](QWidget *, const QString &) { return true; });
        const LearnersPageParts parts(page);
        QVERIFY(parts.found());
        QVERIFY2(parts.message->text().contains(reason), qPrintable(parts.message->text()));
        // The message names the list file's full path as well as the reason.
        QVERIFY(parts.message->text().contains(list));
        QVERIFY(!parts.add->isEnabled());
        QVERIFY(!parts.change->isEnabled());
        QVERIFY(!parts.remove->isEnabled());

        // Calls the model directly, past the disabled buttons; each call returns a problem text
        // carrying the same reason.
        for (const QString &problem : { parts.model->add(QStringLiteral("Tom"), QStringLiteral("chat")),
                 parts.model->change(0, QStringLiteral("Tom"), QStringLiteral("chat")),
                 parts.model->remove(0) }) {
            QVERIFY2(problem.contains(reason), qPrintable(problem));
        }
        // The directory case stays a directory, and a file keeps its exact bytes.
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(list).isDir());
        } else {
            QFile file(list);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        // The classer folder holds exactly these two entries: no new learner folder or other file
        // was created.
        QCOMPARE(QDir(classer).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList { QStringLiteral("eleve-1"), QStringLiteral("eleves.json") }));
    }
};

REGISTER_TEST(LearnersPageTest);
#include "test_learners_page.moc"
