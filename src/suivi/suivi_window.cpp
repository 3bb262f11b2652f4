// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/suivi_window.h"

#include "platform/guard.h"
#include "suivi/learners/learners_page.h"
#include "suivi/photos/import_panel.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/sessions/reading_progress.h"
#include "suivi/sessions/sessions_page.h"

#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Used as the window's title, the title of error boxes and the title of the about box.
const QString programTitle = QStringLiteral("Suivi et images de Classer");

void defaultError(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, programTitle, message);
}

} // namespace

SuiviWindow::SuiviWindow(SuiviOptions options, QWidget *parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
{
    // Filled in before the pages are made, because the sessions page takes a copy of these options
    // with the error box in them.
    if (!m_options.showError) {
        m_options.showError = defaultError;
    }
    setWindowTitle(programTitle);

    m_sessions = new SessionsPage(m_options, this);
    // The progress of a reading under way shows in the status bar, whichever page is shown.
    connect(m_sessions, &SessionsPage::readingChanged, this, [this](bool reading) {
        // A reading that begins puts a new progress display in the status bar; one that ends
        // resets the pointer, which destroys that display.
        m_progress = reading ? std::make_unique<ReadingProgress>(statusBar()) : nullptr;
    });
    connect(m_sessions, &SessionsPage::readingProgressed, this, [this](int done, int total) {
        // Progress that arrives while no display exists is dropped.
        if (m_progress) {
            m_progress->step(done, total);
        }
    });
    // A reading begun inside the page's constructor started before the connections above existed,
    // so its start is checked for here.
    if (m_sessions->isReading()) { // the first reading, begun as the page was made
        m_progress = std::make_unique<ReadingProgress>(statusBar());
    }
    // Made after the sessions page, like the pictures page after it, for the keys' order.
    m_pages = new QTabWidget(this);
    m_pages->addTab(m_sessions, QStringLiteral("Séan&ces"));

    // The pictures page gets the window's settings, its start folder and its folder dialog.
    PicturesPageOptions pictures;
    pictures.settings = m_options.settings;
    pictures.folder = m_options.picturesFolder;
    pictures.chooseFolder = m_options.choosePicturesFolder;
    m_picturesPage = new PicturesPage(pictures, this);
    m_pages->addTab(m_picturesPage, QStringLiteral("&Images"));
    setCentralWidget(m_pages);

    buildMenus();
    // Each tab is a SuiviPage, so a change to any tab's status text refreshes the menu and the
    // status bar.
    for (int i = 0; i < m_pages->count(); ++i) {
        connect(qobject_cast<SuiviPage *>(m_pages->widget(i)), &SuiviPage::statusTextChanged, this,
            &SuiviWindow::followShownPage);
    }
    connect(m_pages, &QTabWidget::currentChanged, this, &SuiviWindow::followShownPage);
    // Called once here, so that the first page's export state and status show before any tab is
    // changed.
    followShownPage();
    m_sessions->focusTable();
}

SuiviWindow::~SuiviWindow() = default;

void SuiviWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    // Each action asks for the shown page only when it is triggered, so one action serves
    // whichever tab is current.
    QAction *open = file->addAction(QStringLiteral("&Ouvrir un dossier…"), this,
        [this] { guarded([this] { shownPage()->chooseFolder(); }); });
    open->setShortcut(QKeySequence::Open);
    QAction *refresh = file->addAction(
        QStringLiteral("&Actualiser"), this, [this] { guarded([this] { shownPage()->reload(); }); });
    refresh->setShortcut(QKeySequence::Refresh);
    m_exportAction = file->addAction(QStringLiteral("&Exporter le tableau en CSV…"), this,
        [this] { guarded([this] { shownPage()->exportCsv(); }); });
    m_exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The connection is unique, so choosing the entry again does not connect reloadLearners twice
    // to the same page.
    QAction *learners = file->addAction(QStringLiteral("É&lèves de cet ordinateur…"), this, [this] {
        connect(LearnersPage::openWindow(m_options.classerFolder, this), &LearnersPage::learnersChanged,
            m_sessions, &SessionsPage::reloadLearners, Qt::UniqueConnection);
    });
    // This entry is disabled when no Classer folder was given.
    learners->setEnabled(!m_options.classerFolder.isEmpty());
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("&Quitter"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Aide"));
    help->addAction(QStringLiteral("À &propos de Suivi et images de Classer"), this, [this] {
        QMessageBox::about(this, programTitle,
            QStringLiteral("<p><b>Suivi et images de Classer</b></p><p>Lit les journaux des séances "
                           "(fichiers kolVUS-profil-N.txt) sans jamais les modifier, et montre les images "
                           "du jeu telles qu'il les montrera.</p>"
                           "<p>Les fichiers ne portent pas de date : celle de chaque séance est la date "
                           "d'enregistrement du fichier.</p>"));
    });
}

SuiviPage *SuiviWindow::shownPage() const
{
    return qobject_cast<SuiviPage *>(m_pages->currentWidget());
}

void SuiviWindow::followShownPage()
{
    // A page without a table to export would surprise with one; a page that says its own on itself
    // leaves the status bar empty.
    m_exportAction->setEnabled(shownPage()->exportsCsv());
    // An empty status clears the bar, so the previous page's message does not stay behind.
    const QString status = shownPage()->statusText();
    if (status.isEmpty()) {
        statusBar()->clearMessage();
    } else {
        statusBar()->showMessage(status);
    }
}

void SuiviWindow::addPhotos(const QStringList &photos)
{
    // Switches to the pictures tab before importing, so the added photos are shown.
    m_pages->setCurrentWidget(m_picturesPage);
    m_picturesPage->importPanel()->importPhotos(photos, true);
}
