// SPDX-License-Identifier: GPL-3.0-or-later
#include "classer_home.h"
#include "classroom/learner_store.h"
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
        const ClasserHome home;
        const QString classer = home.folder;
        bool answer = false;
        QStringList questions;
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
        page.nameEdit()->setText(QStringLiteral("Léa"));
        page.pictograms()->button(2)->click();
        page.addButton()->click();
        QCOMPARE(page.model()->rowCount(), 2);
        const QString first = page.model()->index(0).data(LearnerListModel::FolderRole).toString();
        const QString second = page.model()->index(1).data(LearnerListModel::FolderRole).toString();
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
        QCOMPARE(stored.learners().at(0).pictogram, QStringLiteral("coeur"));
        QCOMPARE(stored.folderPath(stored.learners().at(0)), first);

        // Remove: asked first; a no keeps everything, a yes sends the folder to the trash.
        page.list()->setCurrentIndex(page.model()->index(1));
        page.removeButton()->click();
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().startsWith(QStringLiteral("Retirer Léa ?")));
        QCOMPARE(page.model()->rowCount(), 2);
        answer = true;
        page.removeButton()->click();
        QCOMPARE(page.model()->rowCount(), 1);
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(QFileInfo(home.trashed(QFileInfo(second).fileName())).isDir());
        QVERIFY(stored.load());
        QCOMPARE(stored.learners().size(), 1);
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
        QTest::newRow("a folder, not a file") << QByteArray() << QStringLiteral("n'a pas pu être lu");
    }
    void unreadableListIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const ClasserHome home;
        const QString classer = home.folder;
        const QString list = classer + QStringLiteral("/eleves.json");
        QVERIFY(QDir().mkpath(classer + QStringLiteral("/eleve-1")));
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(list));
        } else {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        LearnersPage page(classer, [](QWidget *, const QString &) { return true; });
        QVERIFY2(page.message()->text().contains(reason), qPrintable(page.message()->text()));
        QVERIFY(page.message()->text().contains(list));
        QVERIFY(!page.addButton()->isEnabled());
        QVERIFY(!page.changeButton()->isEnabled());
        QVERIFY(!page.removeButton()->isEnabled());

        for (const QString &problem : { page.model()->add(QStringLiteral("Tom"), QStringLiteral("chat")),
                 page.model()->change(0, QStringLiteral("Tom"), QStringLiteral("chat")),
                 page.model()->remove(0) }) {
            QVERIFY2(problem.contains(reason), qPrintable(problem));
        }
        if (content.isEmpty()) {
            QVERIFY(QFileInfo(list).isDir());
        } else {
            QFile file(list);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        QCOMPARE(QDir(classer).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList { QStringLiteral("eleve-1"), QStringLiteral("eleves.json") }));
    }
};

REGISTER_TEST(LearnersPageTest);
#include "test_learners_page.moc"
