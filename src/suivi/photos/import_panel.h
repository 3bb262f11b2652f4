// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/import_batch.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class ImportDialog;
class QMimeData;
class QPushButton;
class QSettings;

// What the panel takes from the system and tests replace.
struct ImportPanelOptions
{
    QSettings *settings = nullptr; // remembers the framing and the photos' folder; null: not remembered
    // Asks for photos, opening on the folder given; empty cancels. Default: the system's file dialog,
    // several files at once.
    std::function<QStringList(QWidget *parent, const QString &start)> chooseFiles;
    int largestSide = 0; // the pictures' largest side; 0: that of the largest copy on largestScreen
};

// "Ajouter des images…" and a place to drop photos from a file manager: each batch goes through an
// ImportDialog into the picture folder.
class ImportPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *photoFolderKey = "photos/dossier";

    explicit ImportPanel(ImportPanelOptions options = {}, QWidget *parent = nullptr);

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    // Opens the dialog for these photos into the folder (see openImportDialog).
    ImportDialog *importPhotos(const QStringList &paths, bool startAtOnce = false);
    // The local files a drop carries (a page hosting the panel may take drops elsewhere too).
    static QStringList photoPaths(const QMimeData *mime);

    QPushButton *addButton() const { return m_add; }
    int largestSide() const { return m_largestSide; }

signals:
    // A batch ended: the names it wrote in the folder.
    void picturesAdded(const QStringList &names);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void chooseAndImport();
    // Where the chooser opens: the folder photos were last chosen from if it is still there, else the
    // system's pictures folder.
    QString photoFolder() const;

    ImportPanelOptions m_options;
    QString m_folder;
    int m_largestSide;
    QPushButton *m_add;
};

// Opens an ImportDialog on `parent` for these photos, window-modal; it deletes itself once closed.
// `startAtOnce`: with the framing last chosen, as for photos given on the command line.
ImportDialog *openImportDialog(QWidget *parent, const QStringList &photos, const QString &folder,
    QSettings *settings, int largestSide, bool startAtOnce = false);

// The file dialog's filter: the photo formats the import reads.
QString photoFileFilter();
