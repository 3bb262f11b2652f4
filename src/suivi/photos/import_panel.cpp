// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/import_panel.h"

#include "platform/guard.h"
#include "shell/screen_fit.h"
#include "suivi/photos/import_dialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

// Upper-case patterns are listed too, for file dialogs that match case-sensitively. "Tous les
// fichiers" lets any file be chosen.
QString photoFileFilter()
{
    return QStringLiteral("Photos (*.jpg *.jpeg *.jpe *.png *.heic *.heif *.webp *.tif *.tiff *.gif *.bmp "
                          "*.JPG *.JPEG *.PNG *.HEIC *.HEIF *.WEBP *.TIF *.TIFF *.GIF *.BMP);;"
                          "Tous les fichiers (*)");
}

// A largestSide of 0 or below is replaced by the width of largestCopy(largestScreen). Without a
// chooseFiles option, the system's multi-file dialog is used.
ImportPanel::ImportPanel(ImportPanelOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_largestSide(m_options.largestSide > 0 ? m_options.largestSide : largestCopy(largestScreen).width())
{
    if (!m_options.chooseFiles) {
        m_options.chooseFiles = [](QWidget *parent, const QString &start) {
            return QFileDialog::getOpenFileNames(
                parent, QStringLiteral("Ajouter des images"), start, photoFileFilter());
        };
    }
    setAcceptDrops(true);
    auto *layout = new QHBoxLayout(this);
    m_add = new QPushButton(QStringLiteral("A&jouter des images…"));
    layout->addWidget(m_add);
    auto *hint = new QLabel(QStringLiteral("ou déposez ici des photos prises d'un gestionnaire de fichiers"));
    hint->setEnabled(false);
    hint->setWordWrap(true); // on a small screen it takes two lines rather than widening the window
    layout->addWidget(hint, 1);
    connect(m_add, &QPushButton::clicked, this, [this] { guarded([this] { chooseAndImport(); }); });
}

QString ImportPanel::photoFolder() const
{
    const QString remembered = m_options.settings
        ? m_options.settings->value(QLatin1String(photoFolderKey)).toString()
        : QString();
    // The remembered folder is used only if it still exists as a directory.
    return !remembered.isEmpty() && QFileInfo(remembered).isDir()
        ? remembered
        : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void ImportPanel::chooseAndImport()
{
    const QStringList paths = m_options.chooseFiles(window(), photoFolder());
    if (paths.isEmpty()) {
        return;
    }
    if (m_options.settings) {
        // The first chosen file's folder is remembered for the next time.
        m_options.settings->setValue(QLatin1String(photoFolderKey), QFileInfo(paths.first()).absolutePath());
    }
    importPhotos(paths);
}

ImportDialog *openImportDialog(QWidget *parent, const QStringList &photos, const QString &folder,
    QSettings *settings, int largestSide, bool startAtOnce)
{
    auto *dialog = new ImportDialog(photos, folder, settings, largestSide, parent);
    // The dialog deletes itself once closed, so a caller must not keep the returned pointer past
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    if (startAtOnce) {
        dialog->start();
    }
    return dialog;
}

ImportDialog *ImportPanel::importPhotos(const QStringList &paths, bool startAtOnce)
{
    ImportDialog *dialog
        = openImportDialog(this, paths, m_folder, m_options.settings, m_largestSide, startAtOnce);
    // Relayed for every batch, cancelled ones included, whose added list may be empty.
    connect(dialog, &ImportDialog::batchFinished, this,
        [this](const ImportReport &report) { emit picturesAdded(report.added); });
    return dialog;
}

// Only local files are kept, whatever their type; remote URLs are dropped, and a null mime gives
// an empty list.
QStringList ImportPanel::photoPaths(const QMimeData *mime)
{
    QStringList paths;
    if (mime && mime->hasUrls()) {
        for (const QUrl &url : mime->urls()) {
            if (url.isLocalFile()) {
                paths << url.toLocalFile();
            }
        }
    }
    return paths;
}

void ImportPanel::dragEnterEvent(QDragEnterEvent *event)
{
    // The drop is offered only when it carries at least one local file; dragMoveEvent applies the
    // same test on each move.
    if (!photoPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ImportPanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (!photoPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void ImportPanel::dropEvent(QDropEvent *event)
{
    const QStringList paths = photoPaths(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    // Accepted before importing so the drag source sees the action taken.
    event->acceptProposedAction();
    guarded([&] { importPhotos(paths); });
}
