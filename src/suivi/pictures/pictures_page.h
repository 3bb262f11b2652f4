// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/suivi_page.h"

#include <functional>

class DealPreview;
class FolderBar;
class ImportPanel;
class PictureFolder;
class PictureFolderModel;
class QLabel;
class QPushButton;
class QSettings;
class QTableView;

struct PicturesPageOptions
{
    // The folder opened when the page first shows; empty: as startFolder() finds it from ownFolder().
    QString folder;
    // Where the last folder opened is remembered; null: nowhere.
    QSettings *settings = nullptr;
    // Asks for a folder, starting at the one given; an empty answer cancels.
    std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
    // The learner's screen in pixels; empty: the primary screen's size.
    QSize screenSize;
    // Asks the adult to confirm sending a picture to the trash; tests answer without a dialog.
    std::function<bool(QWidget *parent, const QString &question)> confirmTrash;
};

// The adult's page over the game's picture folder: every entry in the order the game will deal it, with
// what the game will do with it, and the chosen picture as the learner will see it. Photos are added to the
// folder here (dropped on the page or chosen), and the chosen picture moved in the order or sent to the
// trash.
class PicturesPage : public SuiviPage
{
    Q_OBJECT

public:
    static constexpr const char *settingsKey = "dossierImages";

    explicit PicturesPage(PicturesPageOptions options = {}, QWidget *parent = nullptr);
    ~PicturesPage() override;

    // `images` of the working directory: the folder the page opens first if it is there.
    static QString ownFolder(const QString &workingDirectory);

    // Lists the folder and follows it; remembers it if it exists.
    void openFolder(const QString &folder) override;
    void reload() override;
    void chooseFolder() override;

    QString folder() const override;
    QString status() const;
    ImportPanel *importPanel() const { return m_import; }

    // The chosen picture one place earlier (-1) or later (+1) in the game's order, renamed to keep it.
    void moveCurrent(int step);
    // A dealt picture moved to `place` in the game's order (0 = first), as the buttons move it.
    void movePicture(const QString &name, int place);
    // The chosen picture sent to the system's trash, once the adult has confirmed it. Only a picture the
    // game deals goes there: a sub-folder or a file it steps over stays.
    void trashCurrent();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showCurrent();
    void showStatus();
    void readRowsInViewFirst();
    void selectFirstPicture();
    void selectPicture(const QString &name);
    void updateOrderButtons();

    PicturesPageOptions m_options;
    bool m_opened = false;
    bool m_listShown = false; // the list has been painted since the folder was opened
    QString m_shownName; // the picture the preview waits for or shows
    PictureFolder *m_pictures;
    PictureFolderModel *m_model;
    FolderBar *m_folderBar = nullptr;
    QLabel *m_status;
    QTableView *m_table;
    DealPreview *m_preview;
    ImportPanel *m_import;
    QPushButton *m_earlier;
    QPushButton *m_later;
    QPushButton *m_trash;
};
