// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/sessions_page.h"

#include "classroom/game_folder.h"
#include "suivi/folder_bar.h"
#include "suivi/reading/csv_export.h"
#include "suivi/sessions/learner_choice.h"
#include "suivi/sessions/progress_chart.h"
#include "suivi/sessions/session_detail.h"
#include "suivi/sessions/session_model.h"
#include "suivi/sessions/session_reading.h"
#include "suivi/sessions/sessions_table.h"
#include "suivi/sessions/totals_row.h"
#include "suivi/start_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString defaultFolderDialog(QWidget *parent, const QString &start)
{
    // Used when the options give no chooseFolder of their own.
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Choisir le dossier des profils"), start, QFileDialog::ShowDirsOnly);
}

QString defaultSaveDialog(QWidget *parent, const QString &suggested)
{
    // Used when the options give no chooseSaveFile of their own.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Exporter le tableau en CSV"), suggested,
        QStringLiteral("Tableau CSV (*.csv);;Tous les fichiers (*)"));
}

} // namespace

SessionsPage::SessionsPage(SessionsPageOptions options, QWidget *parent)
    : SuiviPage(parent)
    , m_options(std::move(options))
    , m_learnerChoice(new LearnerChoice(this))
    , m_model(new SessionModel(this))
    , m_table(new SessionsTable(m_model, this))
    , m_chart(new ProgressChart(this))
    , m_detail(new SessionDetail(this))
{
    // Filled in here so the rest of the page can call both seams without testing them.
    if (!m_options.chooseFolder) {
        m_options.chooseFolder = defaultFolderDialog;
    }
    if (!m_options.chooseSaveFile) {
        m_options.chooseSaveFile = defaultSaveDialog;
    }
    // Made after the widgets above: where no order is set below, the keys reach widgets as they were made.
    m_folderBar = new FolderBar(QStringLiteral("Dossier des profils :"), this, FolderBar::Export::Yes);
    m_learnerChoice->setObjectName(QStringLiteral("learnerChoice"));
    m_model->setObjectName(QStringLiteral("sessionModel"));
    m_chart->setObjectName(QStringLiteral("progressChart"));
    m_detail->setObjectName(QStringLiteral("sessionDetail"));

    // Each change of the current row shows that session in the detail pane.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &SessionsPage::showCurrentSession);

    auto *tableCaption
        = new QLabel(QStringLiteral("&Séances (choisissez-en une pour voir ses parties) :"), this);
    // The "&" in the caption gives a mnemonic key; the buddy makes it move the focus to the table.
    tableCaption->setBuddy(m_table);
    auto *tablePane = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(m_learnerChoice);
    tableLayout->addWidget(tableCaption);
    tableLayout->addSpacing(4);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(m_table->totals());

    connect(m_chart, &ProgressChart::sessionClicked, m_table, &SessionsTable::selectSourceRow);
    // Starts empty until a reading or showSessions chooses a row.
    m_detail->setSession(nullptr);

    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(m_chart);
    lower->addWidget(m_detail);
    lower->setStretchFactor(0, 9);
    lower->setStretchFactor(1, 11);
    lower->setChildrenCollapsible(false);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tablePane);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_folderBar);
    layout->addWidget(split, 1);
    // From the folder bar's last button the keyboard goes straight to the table.
    setTabOrder(m_folderBar->lastButton(), m_table);

    connect(m_learnerChoice, &LearnerChoice::sourceChosen, this, &SessionsPage::openSource);
    // Loaded before the start folder is judged, since the test below asks hasLearners().
    m_learnerChoice->load(m_options.classerFolder);
    const QString folder = m_options.folder.isEmpty()
        ? startFolder(ownFolder(QDir::currentPath()), m_options.settings, settingsKey)
        : m_options.folder;
    // Where learners share the machine, the folder of no learner gives way to all of theirs.
    const QString shared = GameFolder(m_options.classerFolder).profiles();
    // Only when no folder was given, learners exist, and the start folder is the same absolute
    // path as the shared profiles folder of the learners' folder; any other start folder is opened
    // as a folder.
    if (m_options.folder.isEmpty() && m_learnerChoice->hasLearners()
        && QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
            == QDir::cleanPath(QFileInfo(shared).absoluteFilePath())) {
        openSource(m_learnerChoice->allLearners());
    } else {
        openFolder(folder);
    }
}

SessionsPage::~SessionsPage()
{
    // Waits for a reading under way, without a word to the window, which is going too.
    if (m_reading) {
        // Deleting the reading waits for its thread; the cursor set by startReading is restored so
        // the override stack stays balanced.
        delete m_reading;
        QApplication::restoreOverrideCursor();
    }
}

QString SessionsPage::ownFolder(const QString &workingDirectory)
{
    return GameFolder(workingDirectory).profiles();
}

void SessionsPage::openFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Only an existing folder is remembered, so a folder that is missing is not opened again at
    // the next start.
    if (m_options.settings && QFileInfo(path).isDir()) {
        m_options.settings->setValue(QLatin1String(settingsKey), path);
    }
    openSource(m_learnerChoice->forFolder(path));
}

void SessionsPage::openSource(const SessionSource &source)
{
    m_source = source;
    m_learnerChoice->showSource(source);
    // A missing folder is shown empty at once, with no thread; showSessions also drops any reading
    // under way and any source queued.
    if (!QFileInfo(source.shownFolder()).isDir()) {
        showSessions(source.shownFolder(), {});
    } else if (m_reading) {
        // One reading at a time: the latest request replaces any source already waiting.
        m_next = source;
    } else {
        startReading(source);
    }
}

void SessionsPage::startReading(const SessionSource &source)
{
    m_reading = new SessionReading(source, m_options.maxBytes, m_options.readingBytes, this);
    connect(m_reading, &SessionReading::progressed, this, &SessionsPage::readingProgressed);
    connect(m_reading, &SessionReading::finished, this, &SessionsPage::readingFinished);
    // One override cursor per reading; each way a reading ends restores it exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit readingChanged(true);
    m_reading->start();
}

void SessionsPage::readingFinished()
{
    // Taken before the object is scheduled for deletion, since nothing can be read from it
    // afterwards.
    QList<JournalSession> sessions = m_reading->takeSessions();
    // The reading goes once this signal has returned; a source asked for meanwhile is read in its stead.
    m_reading->deleteLater();
    m_reading = nullptr;
    QApplication::restoreOverrideCursor();
    // A queued source supersedes this reading: its sessions are dropped, and readingChanged(false)
    // is not sent because a new reading starts at once.
    if (m_next) {
        const SessionSource next = *std::exchange(m_next, std::nullopt);
        startReading(next);
        return;
    }
    emit readingChanged(false);
    // m_source is the source just read, because any later request would have set m_next.
    showSessions(m_source.shownFolder(), std::move(sessions));
}

void SessionsPage::stopReading()
{
    // Cleared first so a queued source is not started once the current reading ends.
    m_next.reset();
    if (m_reading) {
        // Blocks until the reading's thread has finished.
        delete m_reading;
        m_reading = nullptr;
        QApplication::restoreOverrideCursor();
        emit readingChanged(false);
    }
}

void SessionsPage::showSessions(const QString &folder, QList<JournalSession> sessions)
{
    // Called from readingFinished, m_reading is already null, so only a queued source is dropped.
    stopReading();
    // Reading the same folder again keeps the session that was chosen.
    const int current = m_table->currentSourceRow();
    // Read before the model is replaced, as the row stops meaning anything afterwards.
    const QString chosenPath = current >= 0 ? m_model->sessions().at(current).path : QString();
    m_folder = folder;
    m_folderBar->setFolder(m_folder);
    const bool exists = QFileInfo(m_folder).isDir();

    // The detail pane holds a pointer into the model's list, so it is cleared before that list is
    // replaced.
    m_detail->setSession(nullptr);
    m_model->setSessions(std::move(sessions));
    m_chart->setSessions(m_model->sessions());
    // The learner column is shown only when all learners are read.
    m_table->fitSessions(m_source.kind == SessionSource::Kind::AllLearners);
    const QString status = sessionsStatus(exists);
    showStatus(status);

    // Else the newest session is the one most often wanted.
    if (m_model->rowCount() > 0) {
        // newest ends on the last readable row in model order, or on row 0 when none is readable;
        // chosen is the row whose path matches the session shown before.
        int chosen = -1;
        int newest = 0;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const JournalSession &session = m_model->sessions().at(row);
            if (session.readable) {
                newest = row;
            }
            if (!chosenPath.isEmpty() && session.path == chosenPath) {
                chosen = row;
            }
        }
        m_table->selectSourceRow(chosen >= 0 ? chosen : newest);
    } else {
        m_detail->setSession(nullptr);
        if (!exists || m_model->sessions().isEmpty()) {
            m_detail->heading()->setText(QStringLiteral("<b>%1</b>").arg(status.toHtmlEscaped()));
        }
    }
    emit sessionsShown();
}

QString SessionsPage::sessionsStatus(bool exists) const
{
    if (!exists) {
        return QStringLiteral("Le dossier « %1 » n'existe pas. Choisissez-en un autre avec « Changer de "
                              "dossier ».")
            .arg(QDir::toNativeSeparators(m_folder));
    }
    if (m_model->sessions().isEmpty()) {
        return QStringLiteral("Aucun fichier kolVUS-profil-N.txt dans ce dossier.");
    }
    // Example: 5 files, one unreadable and two in archives, give readable = 5 − 1 = 4, archived =
    // 2, unreadable = 1.
    int unreadable = 0;
    int archived = 0;
    for (const JournalSession &session : m_model->sessions()) {
        unreadable += session.readable ? 0 : 1;
        archived += session.archive.isEmpty() ? 0 : 1;
    }
    const int readable = int(m_model->sessions().size()) - unreadable;
    QString status = counted(readable, QStringLiteral("1 séance lue"), QStringLiteral("%1 séances lues"));
    if (archived > 0) {
        status += counted(archived, QStringLiteral(" (1 fichier dans les archives)"),
            QStringLiteral(" (%1 fichiers dans les archives)"));
    }
    if (unreadable > 0) {
        status += counted(unreadable, QStringLiteral(", 1 fichier illisible (voir sa remarque)"),
            QStringLiteral(", %1 fichiers illisibles (voir leur remarque)"));
    }
    return status + QLatin1Char('.');
}

void SessionsPage::showStatus(const QString &message)
{
    m_status = message;
    emit statusTextChanged();
}

void SessionsPage::reloadLearners()
{
    m_learnerChoice->reload();
}

void SessionsPage::reload()
{
    // The learners may have changed meanwhile on the learners page.
    m_learnerChoice->load(m_options.classerFolder);
    // A folder is read again from its path, so a learner's folder may now be read as that
    // learner's.
    if (m_source.kind == SessionSource::Kind::Folder) {
        openFolder(m_folder);
    } else if (m_source.kind == SessionSource::Kind::AllLearners) {
        openSource(m_learnerChoice->allLearners());
    } else {
        // The learner shown before is kept if the choice still holds one; otherwise all learners
        // are read.
        openSource(m_learnerChoice->chosen().kind == SessionSource::Kind::Learner
                ? m_learnerChoice->chosen()
                : m_learnerChoice->allLearners());
    }
}

void SessionsPage::chooseFolder()
{
    const QString chosen = m_options.chooseFolder(this, m_folder);
    // An empty answer means the dialog was cancelled; the page stays on its folder.
    if (!chosen.isEmpty()) {
        openFolder(chosen);
    }
}

QList<JournalSession> SessionsPage::sessionsInViewOrder() const
{
    return m_table->sessionsInViewOrder();
}

bool SessionsPage::exportCsv()
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or missing.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = QDir::homePath();
    }
    const QString suggested = QDir(start).filePath(QStringLiteral("suivi-classer.csv"));
    const QString path = m_options.chooseSaveFile(this, suggested);
    if (path.isEmpty()) {
        return false;
    }
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // saveCsv returns a value only on failure; the rows are written in the order the table shows
    // them.
    if (const auto failure = JournalReader::saveCsv(path, sessionsInViewOrder())) {
        m_options.showError(this,
            QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
                .arg(shown, frenchReason(*failure)));
        return false;
    }
    showStatus(QStringLiteral("Tableau exporté dans « %1 ».").arg(shown));
    return true;
}

void SessionsPage::focusTable()
{
    m_table->setFocus();
}

void SessionsPage::showCurrentSession()
{
    const int row = m_table->currentSourceRow();
    // The pointer into the model's list stays valid until the next setSessions, and showSessions
    // clears the detail before that call.
    m_detail->setSession(row >= 0 ? &m_model->sessions().at(row) : nullptr);
}
