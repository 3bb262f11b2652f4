// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/sessions_page.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class PicturesPage;
class QAction;
class QSettings;
class QTabWidget;
class ReadingProgress;
class SuiviPage;

// The dialogs and the error box, replaceable so that tests never block on one: the sessions page's, and the
// pictures page's folder at start and its folder dialog (empty: the page's own).
struct SuiviOptions : SessionsPageOptions
{
    QString picturesFolder;
    std::function<QString(QWidget *parent, const QString &start)> choosePicturesFolder;
};

// The adult's follow-up window: its pages (the sessions of a profile folder, the game's pictures) as tabs,
// the Fichier menu and the status bar acting on the page shown. It only reads the journals.
class SuiviWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SuiviWindow(SuiviOptions options = {}, QWidget *parent = nullptr);
    ~SuiviWindow() override;

    // Shows the pictures page and adds these photos to its folder at once, with the framing last chosen.
    void addPhotos(const QStringList &photos);

private:
    void buildMenus();
    SuiviPage *shownPage() const;
    // The Fichier menu and the status bar follow the page shown: each page has its own folder and message.
    void followShownPage();

    SuiviOptions m_options;
    QTabWidget *m_pages;
    SessionsPage *m_sessions;
    PicturesPage *m_picturesPage;
    QAction *m_exportAction = nullptr;
    std::unique_ptr<ReadingProgress> m_progress;
};
