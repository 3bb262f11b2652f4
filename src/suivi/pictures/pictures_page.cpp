// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/pictures_page.h"

#include "classroom/game_folder.h"
#include "platform/guard.h"
#include "shell/screen_fit.h"
#include "suivi/folder_bar.h"
#include "suivi/photos/import_panel.h"
#include "suivi/pictures/deal_preview.h"
#include "suivi/pictures/folder_status.h"
#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/picture_folder_model.h"
#include "suivi/pictures/picture_table.h"
#include "suivi/start_folder.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString defaultFolderDialog(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Choisir le dossier des images du jeu"), start, QFileDialog::ShowDirsOnly);
}

bool askBeforeTrashing(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mettre à la corbeille"), question,
        QMessageBox::NoButton, parent);
    QPushButton *trash = box.addButton(QStringLiteral("Mettre à la corbeille"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(QStringLiteral("Garder l'image"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == trash;
}

} // namespace

PicturesPage::PicturesPage(PicturesPageOptions options, QWidget *parent)
    : SuiviPage(parent)
    , m_options(std::move(options))
    , m_pictures(new PictureFolder(this))
    , m_model(new PictureFolderModel(m_pictures, this))
    , m_status(new QLabel(this))
    , m_table(new QTableView(this))
    , m_preview(new DealPreview(this))
    , m_import(new ImportPanel(ImportPanelOptions { m_options.settings, {}, 0 }, this))
    , m_earlier(new QPushButton(QStringLiteral("&Plus tôt"), this))
    , m_later(new QPushButton(QStringLiteral("Plus ta&rd"), this))
    , m_trash(new QPushButton(QStringLiteral("&Mettre à la corbeille…"), this))
{
    // Choosing the folder and confirming a trash can be supplied through the options; left empty,
    // the page falls back on the standard dialogs.
    if (!m_options.chooseFolder) {
        m_options.chooseFolder = defaultFolderDialog;
    }
    if (!m_options.confirmTrash) {
        m_options.confirmTrash = askBeforeTrashing;
    }
    if (!m_options.screenSize.isEmpty()) {
        m_preview->setScreenSize(m_options.screenSize);
    }
    m_pictures->setPreviewBox(largestCopy(m_preview->screenSize()));
    // The thumbnail is three text lines tall with a 4:3 box. For example, a 16-pixel line height
    // gives 64×48.
    const int thumbnailHeight = fontMetrics().height() * 3;
    const QSize thumbnail(thumbnailHeight * 4 / 3, thumbnailHeight);
    // The thumbnail box and ratio must be set before setFolder. That holds because the folder is
    // opened only later, when the page is first shown.
    m_pictures->setThumbnailSize(thumbnail, devicePixelRatioF());
    m_pictures->setObjectName(QStringLiteral("pictureFolder"));
    m_model->setObjectName(QStringLiteral("pictureFolderModel"));
    m_table->setObjectName(QStringLiteral("pictureTable"));
    m_preview->setObjectName(QStringLiteral("dealPreview"));

    // Made after the widgets above: where no order is set below, the keys reach widgets as they were made.
    m_folderBar = new FolderBar(QStringLiteral("Dossier des images du jeu :"), this, FolderBar::Export::No);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    setUpPictureTable(m_table, m_model, thumbnail, devicePixelRatioF(), fontMetrics());
    // Queued: the renaming lists the folder again, which must not happen inside the view's drop handler.
    connect(
        m_model, &PictureFolderModel::moveRequested, this,
        [this](const QString &name, int place) { guarded([&] { movePicture(name, place); }); },
        Qt::QueuedConnection);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { guarded([this] { showCurrent(); }); });
    // Selecting a row here triggers currentRowChanged, which updates the preview and the order
    // buttons.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The rows changed: the same picture stays chosen if it is still there.
        const int row = m_pictures->rowOf(m_shownName);
        if (row >= 0) {
            m_table->setCurrentIndex(m_model->index(row, 0));
        } else {
            selectFirstPicture();
        }
    });
    // After each listing, the chosen picture is asked for again so that the preview follows any
    // change to its file.
    connect(m_pictures, &PictureFolder::listed, this, [this] {
        showStatus();
        updateOrderButtons();
        if (const int row = m_pictures->rowOf(m_shownName); row >= 0) {
            m_pictures->requestPicture(row); // read again if it changed
        }
    });
    connect(m_pictures, &PictureFolder::entriesUpdated, this, &PicturesPage::showStatus);
    connect(
        m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &PicturesPage::readRowsInViewFirst);
    connect(
        m_pictures, &PictureFolder::pictureReady, this, [this](const QString &name, const QImage &picture) {
            // A picture can arrive after another row has been chosen, and such a late answer is
            // dropped.
            if (name != m_shownName) {
                return;
            }
            const int row = m_pictures->rowOf(name);
            const QString note = row >= 0 ? m_pictures->entry(row).remark : QString();
            // A null picture means the game would refuse it, so the preview explains why with the
            // row's remark. The pixels give the file's own size.
            m_preview->setPicture(name, picture,
                picture.isNull() ? QStringLiteral("Le jeu ne montrera pas cette image (%1).").arg(note)
                                 : QString(),
                row >= 0 ? m_pictures->entry(row).pixels : QSize());
        });

    auto *tableCaption = new QLabel(QStringLiteral("Images, dans l'&ordre où le jeu les montrera :"), this);
    tableCaption->setBuddy(m_table);
    auto *tablePane = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(tableCaption);
    tableLayout->addWidget(m_table, 1);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(m_import);
    actionRow->addStretch(1);
    actionRow->addWidget(m_earlier);
    actionRow->addWidget(m_later);
    actionRow->addWidget(m_trash);
    tableLayout->addLayout(actionRow);
    m_earlier->setToolTip(QStringLiteral("Montrer cette image une partie plus tôt (les images sont renommées "
                                         "avec un numéro d'ordre)"));
    m_later->setToolTip(QStringLiteral("Montrer cette image une partie plus tard (les images sont renommées "
                                       "avec un numéro d'ordre)"));
    connect(m_earlier, &QPushButton::clicked, this, [this] { guarded([this] { moveCurrent(-1); }); });
    connect(m_later, &QPushButton::clicked, this, [this] { guarded([this] { moveCurrent(1); }); });
    connect(m_trash, &QPushButton::clicked, this, [this] { guarded([this] { trashCurrent(); }); });
    connect(m_import, &ImportPanel::picturesAdded, this, [this](const QStringList &names) {
        guarded([this, names] {
            reload();
            if (!names.isEmpty()) {
                selectPicture(names.constLast());
            }
        });
    });
    // The page accepts drops so that photos dropped anywhere on it are imported.
    setAcceptDrops(true);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(tablePane);
    split->addWidget(m_preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_folderBar);
    layout->addWidget(m_status);
    layout->addWidget(split, 1);

    // Keyboard focus goes from the folder bar to the list, then to the import, order and trash
    // buttons, and then to the preview.
    setTabOrder(m_folderBar->lastButton(), m_table);
    setTabOrder(m_table, m_import->addButton());
    setTabOrder(m_import->addButton(), m_earlier);
    setTabOrder(m_earlier, m_later);
    setTabOrder(m_later, m_trash);
    setTabOrder(m_trash, m_preview->fourObjects());
    setFocusProxy(m_table);
    // The viewport's events are filtered for two things: photos dropped on the list, and its first
    // paint after a folder opens.
    m_table->viewport()->installEventFilter(this);
    // The ellipsis stands in the folder bar until showEvent opens the folder.
    m_folderBar->setFolder(QStringLiteral("…"));
}

PicturesPage::~PicturesPage() = default;

QString PicturesPage::ownFolder(const QString &workingDirectory)
{
    return GameFolder(workingDirectory).images();
}

void PicturesPage::showEvent(QShowEvent *event)
{
    // Listed when first seen, so that the journals' page opens as fast as before.
    if (!m_opened) {
        // The folder from the options wins. Otherwise startFolder chooses, starting from the
        // game's own images folder beside the current directory.
        openFolder(m_options.folder.isEmpty()
                ? startFolder(ownFolder(QDir::currentPath()), m_options.settings, settingsKey)
                : m_options.folder);
    }
    QWidget::showEvent(event);
    // Shown from the keyboard, the page takes the keys at its list, not at the tab left behind.
    if (!isAncestorOf(QApplication::focusWidget())) {
        m_table->setFocus();
    }
}

bool PicturesPage::eventFilter(QObject *watched, QEvent *event)
{
    // Photos dropped on the list are added as anywhere on the page; the list takes only its own pictures.
    if (watched == m_table->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Photos are handed to the page's own drop handling. A drag carrying no photo paths
            // falls through to the view, as for a drag of the list's own rows.
            if (!ImportPanel::photoPaths(static_cast<QDropEvent *>(event)->mimeData()).isEmpty()) {
                if (event->type() == QEvent::Drop) {
                    dropEvent(static_cast<QDropEvent *>(event));
                } else {
                    static_cast<QDropEvent *>(event)->acceptProposedAction();
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    // The pictures are read once the list is on the screen, so that reading them never delays it.
    if (event->type() == QEvent::Paint && watched == m_table->viewport() && m_opened && !m_listShown) {
        m_listShown = true;
        readRowsInViewFirst();
        QTimer::singleShot(0, m_pictures, [pictures = m_pictures] { pictures->holdReading(false); });
    }
    return QWidget::eventFilter(watched, event);
}

void PicturesPage::openFolder(const QString &folder)
{
    // Setting m_opened keeps showEvent from opening the folder again each time the page is shown.
    m_opened = true;
    m_shownName.clear();
    m_listShown = false;
    // Reading is held before listing, so no file is read until the list has been painted; the
    // viewport filter lets it go.
    m_pictures->holdReading(true);
    m_pictures->setFolder(folder);
    m_import->setFolder(m_pictures->folder());
    m_folderBar->setFolder(m_pictures->folder());
    // The folder is remembered for the next start only if it exists as a directory.
    if (QFileInfo(m_pictures->folder()).isDir() && m_options.settings) {
        m_options.settings->setValue(QLatin1String(settingsKey), m_pictures->folder());
    }
    selectFirstPicture();
    showStatus();
}

void PicturesPage::reload()
{
    // Only the changed files are read again. The listed signal then updates the status, the
    // buttons and the preview.
    m_pictures->refresh();
}

void PicturesPage::chooseFolder()
{
    // An empty answer means the dialog was cancelled, and the open folder stays.
    const QString chosen = m_options.chooseFolder(this, folder());
    if (!chosen.isEmpty()) {
        openFolder(chosen);
    }
}

QString PicturesPage::folder() const
{
    return m_pictures->folder();
}

QString PicturesPage::status() const
{
    return m_status->text();
}

void PicturesPage::selectFirstPicture()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The game's first picture, turn 1, is chosen first. Otherwise the first row is chosen;
        // with no rows, the preview is cleared.
        if (m_pictures->entry(row).turn == 1) {
            m_table->setCurrentIndex(m_model->index(row, 0));
            return;
        }
    }
    if (m_model->rowCount() > 0) {
        m_table->setCurrentIndex(m_model->index(0, 0));
    } else {
        m_shownName.clear();
        m_preview->setPicture({}, {});
    }
}

void PicturesPage::selectPicture(const QString &name)
{
    if (const int row = m_pictures->rowOf(name); row >= 0) {
        m_table->setCurrentIndex(m_model->index(row, 0));
    }
}

void PicturesPage::moveCurrent(int step)
{
    // The index in dealtNames is the picture's place in the game's order. The buttons are enabled
    // only where one step either way stays within that order.
    const int from = m_pictures->dealtNames().indexOf(m_shownName);
    if (from >= 0) {
        movePicture(m_shownName, from + step);
    }
}

void PicturesPage::movePicture(const QString &name, int place)
{
    // On a failure the pictures keep their names, and the chosen one stays chosen.
    const QString moved = m_pictures->movePicture(name, place);
    if (!moved.isEmpty()) {
        selectPicture(moved);
    }
}

void PicturesPage::trashCurrent()
{
    const QString name = m_shownName;
    // Only a picture the game deals can be trashed. The name is copied because the modal box runs
    // the event loop, and a listing may change the chosen row meanwhile.
    if (!m_pictures->dealtNames().contains(name)) {
        return;
    }
    const QString question = QStringLiteral("Mettre l'image « %1 » à la corbeille ? Le jeu ne la montrera "
                                            "plus ; vous pourrez la récupérer dans la corbeille.")
                                 .arg(name);
    if (m_options.confirmTrash(this, question)) {
        m_pictures->trash(name);
    }
}

void PicturesPage::updateOrderButtons()
{
    const QStringList names = m_pictures->dealtNames();
    const int at = names.indexOf(m_shownName);
    // With three dealt pictures and the second chosen (at 1), all three buttons are enabled. With
    // the last chosen, later is disabled. An entry that is not dealt (at -1) disables all three.
    m_earlier->setEnabled(at > 0);
    m_later->setEnabled(at >= 0 && at + 1 < names.size());
    m_trash->setEnabled(at >= 0);
}

void PicturesPage::dragEnterEvent(QDragEnterEvent *event)
{
    if (!ImportPanel::photoPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void PicturesPage::dropEvent(QDropEvent *event)
{
    const QStringList photos = ImportPanel::photoPaths(event->mimeData());
    if (!photos.isEmpty()) {
        event->acceptProposedAction();
        // Import runs inside guarded, as every action started from the page does.
        guarded([this, photos] { m_import->importPhotos(photos); });
    }
}

void PicturesPage::showCurrent()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        m_shownName.clear();
        updateOrderButtons();
        m_preview->setPicture({}, {});
        return;
    }
    const PictureFolder::Entry &entry = m_pictures->entry(current.row());
    m_shownName = entry.name;
    updateOrderButtons();
    // An entry the game steps over is never read; the preview only says why, using the remark.
    if (entry.turn == 0) {
        m_preview->setPicture(
            entry.name, {}, QStringLiteral("Le jeu ne montrera pas cet élément (%1).").arg(entry.remark));
        return;
    }
    // The preview shows a reading message until pictureReady brings the picture.
    m_preview->setPicture(entry.name, {}, QStringLiteral("Lecture de l'image…"));
    m_pictures->requestPicture(current.row());
}

void PicturesPage::readRowsInViewFirst()
{
    // rowAt(0) is -1 when the list has no rows, and it is then taken as 0.
    m_pictures->readFrom(std::max(m_table->rowAt(0), 0));
}

void PicturesPage::showStatus()
{
    // The status line is rebuilt from the folder's listing and counts after every listing and
    // every batch of readings.
    m_status->setText(folderStatusText(*m_pictures));
}
