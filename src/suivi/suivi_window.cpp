// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/suivi_window.h"

#include "classroom/game_folder.h"
#include "platform/file_system.h"
#include "platform/guard.h"
#include "suivi/learner_choice.h"
#include "suivi/learners/learners_page.h"
#include "suivi/photos/import_panel.h"
#include "suivi/pictures/pictures_page.h"
#include "suivi/progress_chart.h"
#include "suivi/reading/csv_export.h"
#include "suivi/reading_progress.h"
#include "suivi/session_detail.h"
#include "suivi/session_model.h"
#include "suivi/start_folder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString programTitle = QStringLiteral("Suivi et images de Classer");

void defaultError(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, programTitle, message);
}

QString defaultFolderDialog(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Choisir le dossier des profils"), start, QFileDialog::ShowDirsOnly);
}

QString defaultSaveDialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Exporter le tableau en CSV"), suggested,
        QStringLiteral("Tableau CSV (*.csv);;Tous les fichiers (*)"));
}

// Sorts by value rather than by the text shown, and puts files without figures last whatever the direction.
class SessionProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const int column = left.column();
        const bool figures = column >= SessionModel::Start && column != SessionModel::Note;
        if (figures) {
            const bool leftRead = left.data(SessionModel::ReadableRole).toBool();
            const bool rightRead = right.data(SessionModel::ReadableRole).toBool();
            if (leftRead != rightRead) {
                // Descending order asks lessThan(right, left): answer so that files without figures end up
                // last.
                return sortOrder() == Qt::AscendingOrder ? leftRead : rightRead;
            }
        }
        const QPartialOrdering order
            = QVariant::compare(left.data(SessionModel::SortRole), right.data(SessionModel::SortRole));
        if (order == QPartialOrdering::Less || order == QPartialOrdering::Greater) {
            return order == QPartialOrdering::Less;
        }
        // Equal values: in the order of the sessions (their modification dates).
        return left.row() < right.row();
    }
};

} // namespace

SuiviWindow::SuiviWindow(SuiviOptions options, QWidget *parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
    , m_learnerChoice(new LearnerChoice(this))
    , m_folderLabel(new QLabel(this))
    , m_model(new SessionModel(this))
    , m_proxy(new SessionProxy(this))
    , m_table(new QTableView(this))
    , m_totalsModel(new QStandardItemModel(1, SessionModel::ColumnCount, this))
    , m_totals(new QTableView(this))
    , m_chart(new ProgressChart(this))
    , m_detail(new SessionDetail(this))
{
    if (!m_options.chooseFolder) {
        m_options.chooseFolder = defaultFolderDialog;
    }
    if (!m_options.chooseSaveFile) {
        m_options.chooseSaveFile = defaultSaveDialog;
    }
    if (!m_options.showError) {
        m_options.showError = defaultError;
    }
    setWindowTitle(programTitle);

    // The folder line: where the journals come from, and what can be done with them.
    auto *folderCaption = new QLabel(QStringLiteral("Dossier des profils :"), this);
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *changeButton = new QPushButton(QStringLiteral("Changer de &dossier…"), this);
    auto *reloadButton = new QPushButton(QStringLiteral("Ac&tualiser"), this);
    auto *exportButton = new QPushButton(QStringLiteral("E&xporter en CSV…"), this);
    connect(changeButton, &QPushButton::clicked, this, &SuiviWindow::chooseFolder);
    connect(reloadButton, &QPushButton::clicked, this, &SuiviWindow::reload);
    connect(exportButton, &QPushButton::clicked, this, &SuiviWindow::exportCsv);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderCaption);
    folderRow->addWidget(m_folderLabel, 1);
    folderRow->addWidget(changeButton);
    folderRow->addWidget(reloadButton);
    folderRow->addWidget(exportButton);

    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(SessionModel::SortRole);
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(SessionModel::Date, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setAccessibleName(QStringLiteral("Séances"));
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &SuiviWindow::showCurrentSession);
    // Spans belong to view rows: set them again whenever the rows move.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &SuiviWindow::spanNotes);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &SuiviWindow::spanNotes);

    // The totals, one row under the table whose columns it follows.
    m_totals->setModel(m_totalsModel);
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    m_totals->setFocusPolicy(Qt::NoFocus);
    m_totals->setWordWrap(false);
    m_totals->horizontalHeader()->setStretchLastSection(true);
    m_totals->setAccessibleName(QStringLiteral("Totaux"));
    m_totals->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_totals->setFixedHeight(m_totals->verticalHeader()->defaultSectionSize() + 2 * m_totals->frameWidth());
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, &SuiviWindow::syncTotalsWidths);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_totals->horizontalScrollBar(),
        &QScrollBar::setValue);

    auto *tableCaption
        = new QLabel(QStringLiteral("&Séances (choisissez-en une pour voir ses parties) :"), this);
    tableCaption->setBuddy(m_table);
    auto *tablePane = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(m_learnerChoice);
    tableLayout->addWidget(tableCaption);
    tableLayout->addSpacing(4);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(m_totals);

    connect(m_chart, &ProgressChart::sessionClicked, this, &SuiviWindow::selectSourceRow);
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

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(folderRow);
    layout->addWidget(split, 1);
    m_pages = new QTabWidget(this);
    m_pages->addTab(central, QStringLiteral("Séan&ces"));
    PicturesPageOptions pictures;
    pictures.settings = m_options.settings;
    pictures.folder = m_options.picturesFolder;
    pictures.chooseFolder = m_options.choosePicturesFolder;
    m_picturesPage = new PicturesPage(pictures, this);
    m_pages->addTab(m_picturesPage, QStringLiteral("&Images"));
    setCentralWidget(m_pages);

    buildMenus();
    connect(m_pages, &QTabWidget::currentChanged, this, &SuiviWindow::followShownPage);
    setTabOrder(changeButton, reloadButton);
    setTabOrder(reloadButton, exportButton);
    setTabOrder(exportButton, m_table);

    connect(m_learnerChoice, &LearnerChoice::sourceChosen, this, &SuiviWindow::openSource);
    m_learnerChoice->load(m_options.classerFolder);
    const QString folder = m_options.folder.isEmpty() ? startFolder(m_options.settings, QDir::currentPath())
                                                      : m_options.folder;
    // Where learners share the machine, the folder of no learner gives way to all of theirs.
    const QString shared = GameFolder(m_options.classerFolder).profiles();
    if (m_options.folder.isEmpty() && m_learnerChoice->hasLearners()
        && QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
            == QDir::cleanPath(QFileInfo(shared).absoluteFilePath())) {
        openSource(m_learnerChoice->allLearners());
    } else {
        openFolder(folder);
    }
    m_table->setFocus();
}

SuiviWindow::~SuiviWindow() = default;

void SuiviWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction *open = file->addAction(QStringLiteral("&Ouvrir un dossier…"), this, [this] {
        if (picturesShown()) {
            guarded([this] { m_picturesPage->chooseFolder(); });
        } else {
            chooseFolder();
        }
    });
    open->setShortcut(QKeySequence::Open);
    QAction *refresh = file->addAction(QStringLiteral("&Actualiser"), this, [this] {
        if (picturesShown()) {
            guarded([this] { m_picturesPage->reload(); });
        } else {
            reload();
        }
    });
    refresh->setShortcut(QKeySequence::Refresh);
    m_exportAction
        = file->addAction(QStringLiteral("&Exporter le tableau en CSV…"), this, &SuiviWindow::exportCsv);
    m_exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction *learners = file->addAction(QStringLiteral("É&lèves de cet ordinateur…"), this, [this] {
        connect(LearnersPage::openWindow(m_options.classerFolder, this), &LearnersPage::learnersChanged,
            m_learnerChoice, &LearnerChoice::reload, Qt::UniqueConnection);
    });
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

bool SuiviWindow::picturesShown() const
{
    return m_pages->currentWidget() == m_picturesPage;
}

void SuiviWindow::followShownPage()
{
    // The table of sessions is not on the pictures page: exporting it from there would surprise.
    m_exportAction->setEnabled(!picturesShown());
    if (picturesShown()) {
        statusBar()->clearMessage(); // the pictures page says its own on the page
    } else {
        statusBar()->showMessage(m_sessionsStatus);
    }
}

void SuiviWindow::showSessionsStatus(const QString &message)
{
    m_sessionsStatus = message;
    if (!picturesShown()) {
        statusBar()->showMessage(message);
    }
}

void SuiviWindow::addPhotos(const QStringList &photos)
{
    m_pages->setCurrentWidget(m_picturesPage);
    m_picturesPage->importPanel()->importPhotos(photos, true);
}

QString SuiviWindow::startFolder(const QSettings *settings, const QString &workingDirectory)
{
    return ::startFolder(GameFolder(workingDirectory).profiles(), settings, settingsKey);
}

void SuiviWindow::openFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (m_options.settings && QFileInfo(path).isDir()) {
        m_options.settings->setValue(QLatin1String(settingsKey), path);
    }
    openSource(m_learnerChoice->forFolder(path));
}

void SuiviWindow::openSource(const SessionSource &source)
{
    m_source = source;
    m_learnerChoice->showSource(source);
    const QString folder = source.shownFolder();
    QList<JournalSession> sessions;
    if (QFileInfo(folder).isDir()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ReadingProgress progress(statusBar());
        sessions = LearnerSessions::read(source, m_options.maxBytes, m_options.readingBytes,
            [&](int done, int total) { progress.step(done, total); });
    }
    showSessions(folder, std::move(sessions));
}

void SuiviWindow::showSessions(const QString &folder, QList<JournalSession> sessions)
{
    // Reading the same folder again keeps the session that was chosen.
    QString chosenPath;
    if (const QModelIndex current = m_table->currentIndex(); current.isValid()) {
        chosenPath = m_model->sessions().at(m_proxy->mapToSource(current).row()).path;
    }
    m_folder = folder;
    m_folderLabel->setText(QDir::toNativeSeparators(m_folder));
    m_folderLabel->setToolTip(QDir::toNativeSeparators(m_folder));
    const bool exists = QFileInfo(m_folder).isDir();

    m_detail->setSession(nullptr);
    m_model->setSessions(std::move(sessions));
    m_chart->setSessions(m_model->sessions());
    refreshTotals();

    int unreadable = 0;
    int archived = 0;
    bool withEdition = false;
    for (const JournalSession &session : m_model->sessions()) {
        unreadable += session.readable ? 0 : 1;
        archived += session.archive.isEmpty() ? 0 : 1;
        withEdition = withEdition || !session.edition.isEmpty();
    }
    showColumnIfFilled(SessionModel::Learner, m_source.kind == SessionSource::Kind::AllLearners);
    showColumnIfFilled(SessionModel::Edition, withEdition);
    showColumnIfFilled(SessionModel::Archive, archived > 0);
    fitColumns();
    QString status;
    if (!exists) {
        status = QStringLiteral("Le dossier « %1 » n'existe pas. Choisissez-en un autre avec « Changer de "
                                "dossier ».")
                     .arg(QDir::toNativeSeparators(m_folder));
    } else if (m_model->sessions().isEmpty()) {
        status = QStringLiteral("Aucun fichier kolVUS-profil-N.txt dans ce dossier.");
    } else {
        const int readable = int(m_model->sessions().size()) - unreadable;
        status = readable == 1 ? QStringLiteral("1 séance lue")
                               : QStringLiteral("%1 séances lues").arg(readable);
        if (archived > 0) {
            status += archived == 1 ? QStringLiteral(" (1 fichier dans les archives)")
                                    : QStringLiteral(" (%1 fichiers dans les archives)").arg(archived);
        }
        if (unreadable > 0) {
            status += unreadable == 1
                ? QStringLiteral(", 1 fichier illisible (voir sa remarque)")
                : QStringLiteral(", %1 fichiers illisibles (voir leur remarque)").arg(unreadable);
        }
        status += QLatin1Char('.');
    }
    showSessionsStatus(status);

    // Else the newest session is the one most often wanted.
    if (m_proxy->rowCount() > 0) {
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
        selectSourceRow(chosen >= 0 ? chosen : newest);
    } else {
        m_detail->setSession(nullptr);
        if (!exists || m_model->sessions().isEmpty()) {
            m_detail->heading()->setText(QStringLiteral("<b>%1</b>").arg(status.toHtmlEscaped()));
        }
    }
}

void SuiviWindow::reload()
{
    // The learners may have changed meanwhile on the learners page.
    m_learnerChoice->load(m_options.classerFolder);
    if (m_source.kind == SessionSource::Kind::Folder) {
        openFolder(m_folder);
    } else if (m_source.kind == SessionSource::Kind::AllLearners) {
        openSource(m_learnerChoice->allLearners());
    } else {
        openSource(m_learnerChoice->chosen().kind == SessionSource::Kind::Learner
                ? m_learnerChoice->chosen()
                : m_learnerChoice->allLearners());
    }
}

void SuiviWindow::chooseFolder()
{
    const QString chosen = m_options.chooseFolder(this, m_folder);
    if (!chosen.isEmpty()) {
        openFolder(chosen);
    }
}

QList<JournalSession> SuiviWindow::sessionsInViewOrder() const
{
    QList<JournalSession> ordered;
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        ordered << m_model->sessions().at(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
    }
    return ordered;
}

bool SuiviWindow::exportCsv()
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = QDir::homePath();
    }
    const QString suggested = QDir(start).filePath(QStringLiteral("suivi-classer.csv"));
    const QString path = m_options.chooseSaveFile(this, suggested);
    if (path.isEmpty()) {
        return false;
    }
    if (const auto failure = JournalReader::saveCsv(path, sessionsInViewOrder())) {
        const QString reason = frenchReason(*failure);
        reportError(QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2.")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
        return false;
    }
    showSessionsStatus(QStringLiteral("Tableau exporté dans « %1 ».")
                           .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    return true;
}

void SuiviWindow::showCurrentSession()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        m_detail->setSession(nullptr);
        return;
    }
    const int row = m_proxy->mapToSource(current).row();
    m_detail->setSession(&m_model->sessions().at(row));
}

void SuiviWindow::selectSourceRow(int row)
{
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, 0));
    if (!index.isValid()) {
        return;
    }
    m_table->setCurrentIndex(index);
    m_table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
}

void SuiviWindow::refreshTotals()
{
    QFont bold = m_totals->font();
    bold.setBold(true);
    for (int column = 0; column < SessionModel::ColumnCount; ++column) {
        auto *item = new QStandardItem(m_model->totalText(column));
        item->setFont(bold);
        item->setTextAlignment(column == SessionModel::Note || column == SessionModel::Date
                ? Qt::AlignLeft | Qt::AlignVCenter
                : Qt::AlignCenter);
        m_totalsModel->setItem(0, column, item);
    }
}

void SuiviWindow::fitColumns()
{
    // Each column as wide as its widest cell and its total, as the views measure them, and as its heading:
    // QHeaderView's own measure would keep room on every column for a sort arrow as wide as the two-line
    // heading is high, and the table would no longer fit a small screen.
    QHeaderView *header = m_table->horizontalHeader();
    const QFontMetrics headingMetrics(header->font());
    const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 14;
    // sizeHintForColumn is public in QAbstractItemView.
    const QAbstractItemView *cells = m_table;
    const QAbstractItemView *totals = m_totals;
    for (int column = 0; column < SessionModel::Note; ++column) {
        int width = 0;
        const QStringList lines
            = m_model->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            width = std::max(width, headingMetrics.horizontalAdvance(line) + headingMargin);
        }
        // The notes that span the figures from the start time on have the whole row: they do not count.
        const int cellsColumn = column == SessionModel::Start ? SessionModel::End : column;
        width = std::max({ width, cells->sizeHintForColumn(cellsColumn), totals->sizeHintForColumn(column) });
        header->resizeSection(column, width);
    }
    syncTotalsWidths();
}

void SuiviWindow::syncTotalsWidths()
{
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < SessionModel::ColumnCount; ++column) {
        m_totals->setColumnWidth(column, header->sectionSize(column));
    }
}

void SuiviWindow::spanNotes()
{
    m_table->clearSpans();
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
        if (!m_model->sessions().at(source).readable) {
            m_table->setSpan(row, SessionModel::Start, 1, SessionModel::ColumnCount - SessionModel::Start);
        }
    }
}

void SuiviWindow::showColumnIfFilled(int column, bool filled)
{
    m_table->setColumnHidden(column, !filled);
    m_totals->setColumnHidden(column, !filled);
}

void SuiviWindow::reportError(const QString &message)
{
    m_options.showError(this, message);
}
