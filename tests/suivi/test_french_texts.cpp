// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"
#include "registry.h"
#include "suivi/learners/learner_list_model.h"
#include "suivi/learners/learners_page.h"
#include "suivi/learners/learners_page_parts.h"
#include "suivi/photos/import_panel.h"

#include <QtTest>
#include <functional>

namespace {
// Every text the dialog shows: labels, buttons, column headings, without their Alt letters' marks.
QStringList shownTexts(const QWidget *dialog)
{
    // Mnemonic marks are removed and whitespace collapsed so that a translated label such as "Voir
    // dans :" matches whatever accelerator letter or spacing Qt gives it.
    QStringList texts;
    // The lambda takes the text by value, so remove() changes only that copy and never the
    // widget's own text.
    const auto add = [&texts](QString text) { texts << text.remove(QLatin1Char('&')).simplified(); };
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        add(label->text());
    }
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        add(button->text());
    }
    // Column headings such as "Date Modified" come from each header's model and not from any
    // label, so every section of every header is read as well.
    for (const QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        for (int section = 0; section < header->count(); ++section) {
            add(header->model()->headerData(section, header->orientation()).toString());
        }
    }
    return texts;
}

// Clicks `open`, then hands the modal dialog it opened to `answer`, which must close it.
void answerModal(QAbstractButton *open, const std::function<void(QWidget *)> &answer)
{
    // The timer is queued before the click because click() runs the modal's event loop and returns
    // only once the dialog closes; the zero-delay timer fires inside that loop. A failed QVERIFY
    // in the lambda returns only from the lambda, so `answered` is the check that the dialog
    // really opened.
    bool answered = false;
    QTimer::singleShot(0, open, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        answered = true;
        answer(modal);
    });
    open->click();
    QVERIFY(answered);
}
} // namespace

// Qt's own dialogs and menus in the adult's program speak French, as its own texts do, whatever the
// system's language.
class FrenchTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // install() returns null when no French file is found. The translator it returns is owned
        // here and deleted in cleanupTestCase.
        m_french = QtFrench::install();
        QVERIFY2(
            m_french, qPrintable(QStringLiteral("no qtbase_fr.qm in ") + QtFrench::folders().join(", ")));
    }

    void cleanupTestCase()
    {
        // The translator is taken off the application before it is deleted.
        QCoreApplication::removeTranslator(m_french);
        delete m_french;
    }

    // The removal question answers "Oui" or "Non"; "Non" keeps the learner.
    void removalQuestion()
    {
        QTemporaryDir home;
        LearnersPage page(home.filePath(QStringLiteral("Classer")));
        const LearnersPageParts parts(page);
        parts.name->setText(QStringLiteral("Léa"));
        // A name and the first pictogram are set before the add button is clicked, and the row
        // count then confirms that one learner exists to remove.
        parts.pictograms->button(0)->click();
        parts.add->click();
        QCOMPARE(parts.model->rowCount(), 1);
        // The learner must be the current item, otherwise the remove button has nothing to ask
        // about.
        parts.list->setCurrentIndex(parts.model->index(0));

        QStringList buttons;
        answerModal(parts.remove, [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            for (QAbstractButton *button : box->buttons()) {
                buttons << button->text();
            }
            // Clicking "Non" closes the box and returns control to answerModal.
            box->button(QMessageBox::No)->click();
        });
        // The order of a message box's buttons depends on the platform style, so the texts are
        // sorted before they are compared. Unlike shownTexts, the '&' marks are kept here.
        buttons.sort();
        QCOMPARE(buttons, (QStringList { "&Non", "&Oui" }));
        QCOMPARE(parts.model->rowCount(), 1);
    }

    // The photo chooser, as "Ajouter des images…" opens it.
    void fileChooser_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // Each row gives an English text that must not appear and its French text that must
        // appear.
        QTest::newRow("folder") << "Look in:"
                                << "Voir dans :";
        QTest::newRow("name") << "File name:"
                              << "Nom de fichier :";
        QTest::newRow("types") << "Files of type:"
                               << "Fichiers de type :";
        QTest::newRow("open") << "Open"
                              << "Ouvrir";
        QTest::newRow("cancel") << "Cancel"
                                << "Annuler";
        QTest::newRow("date column") << "Date Modified"
                                     << "Dernière modification";
    }

    void fileChooser()
    {
        QFETCH(QString, english);
        QFETCH(QString, french);
        ImportPanel panel;
        QStringList texts;
        answerModal(panel.addButton(), [&](QWidget *modal) {
            QVERIFY(qobject_cast<QFileDialog *>(modal));
            texts = shownTexts(modal);
            // Rejecting the dialog ends its event loop, so the add button's click returns.
            qobject_cast<QDialog *>(modal)->reject();
        });
        QVERIFY2(texts.contains(french), qPrintable(texts.join(" | ")));
        QVERIFY(!texts.contains(english));
    }

    // A text field's context menu, here the learner's first name.
    void contextMenu()
    {
        QTemporaryDir home;
        LearnersPage page(home.filePath(QStringLiteral("Classer")));
        const LearnersPageParts parts(page);
        parts.name->setText(QStringLiteral("Léa"));
        // createStandardContextMenu() returns a menu that the caller must delete, and unique_ptr
        // does that.
        std::unique_ptr<QMenu> menu(parts.name->createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            // Actions show their shortcut after a tab, for example "Copier\tCtrl+C", so only the
            // part before the tab is kept.
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        }
        QVERIFY2(texts.contains(QStringLiteral("Copier")), qPrintable(texts.join(" | ")));
        QVERIFY2(texts.contains(QStringLiteral("Tout sélectionner")), qPrintable(texts.join(" | ")));
    }

    // The folders are searched in turn (a Windows folder keeps the translation beside the program); where
    // none holds it, nothing is installed and the texts stay Qt's English ones.
    void foldersSearched_data()
    {
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<QString>("yes");
        QTest::newRow("second folder") << true << "&Oui";
        QTest::newRow("none") << false << "&Yes";
    }

    void foldersSearched()
    {
        QFETCH(bool, besideProgram);
        QFETCH(QString, yes);
        // The shared translator is removed so that only the one found in this test can translate.
        // The guard installs it again even when a check returns early.
        QCoreApplication::removeTranslator(m_french);
        const auto restore = qScopeGuard([this] { QCoreApplication::installTranslator(m_french); });
        QTemporaryDir empty;
        QTemporaryDir beside;
        if (besideProgram) {
            // The file is copied into the second folder only, so install() has to search past the
            // empty first folder to find it.
            QVERIFY(QFile::copy(m_french->filePath(), beside.filePath(QStringLiteral("qtbase_fr.qm"))));
        }
        std::unique_ptr<QTranslator> found(QtFrench::install({ empty.path(), beside.path() }));
        QCOMPARE(found != nullptr, besideProgram);
        // The box is built after install(), so its buttons take their texts from the translators
        // installed at that moment.
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
    }

private:
    QTranslator *m_french = nullptr;
};

REGISTER_TEST(FrenchTextsTest);
#include "test_french_texts.moc"
