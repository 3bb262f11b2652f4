// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/learner_sessions.h"
#include "suivi/reading/folder_reader.h"

#include <QMainWindow>
#include <functional>

class LearnerChoice;
class QAction;
class PicturesPage;
class ProgressChart;
class QLabel;
class QSettings;
class QSortFilterProxyModel;
class QTabWidget;
class QStandardItemModel;
class QTableView;
class SessionDetail;
class SessionModel;

// The dialogs and the error box, replaceable so that tests never block on one.
struct SuiviOptions
{
    // The folder opened at start; empty: as startFolder() finds it.
    QString folder;
    // The folder of this machine's learners (~/Classer), whose sessions the window offers to show; empty:
    // none.
    QString classerFolder;
    // Where the last folder opened is remembered; null: nowhere.
    QSettings *settings = nullptr;
    // Asks for a folder, starting at the one given; an empty answer cancels.
    std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
    // The pictures page's folder at start and its folder dialog; empty: the page's own.
    QString picturesFolder;
    std::function<QString(QWidget *parent, const QString &start)> choosePicturesFolder;
    // Asks where to save the CSV export, suggesting a path; an empty answer cancels.
    std::function<QString(QWidget *parent, const QString &suggested)> chooseSaveFile;
    std::function<void(QWidget *parent, const QString &message)> showError;
    qint64 maxBytes = JournalReader::defaultMaxBytes;
    qint64 readingBytes = JournalReader::defaultReadingBytes;
};

// The adult's follow-up window: the sessions of one profile folder as a table with totals, a chart of
// progress, and the chosen session game by game. It only reads the folder.
class SuiviWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *settingsKey = "dossier";

    explicit SuiviWindow(SuiviOptions options = {}, QWidget *parent = nullptr);
    ~SuiviWindow() override;

    // personnalisation/profil of the working directory if it is there, else the folder remembered last
    // time if that still is, else the first one all the same (the window then says it is missing).
    static QString startFolder(const QSettings *settings, const QString &workingDirectory);

    // Reads every profile file of folder and of its archives and shows them; remembers the folder if it
    // exists. A learner's profile folder is read as that learner's.
    void openFolder(const QString &folder);
    // Reads the sessions of a learner, or of all of them, or of a folder, and shows them.
    void openSource(const SessionSource &source);
    // Shows the sessions of folder as readFolder() gives them: what openFolder does once they are read.
    void showSessions(const QString &folder, QList<JournalSession> sessions);
    void reload();
    // Asks for another folder through the dialog seam and opens it.
    void chooseFolder();
    // Asks for a file through the save seam and writes the table to it, in the order shown.
    bool exportCsv();

    QString folder() const { return m_folder; }
    // The sessions in the order the table shows them.
    QList<JournalSession> sessionsInViewOrder() const;

    // Shows the pictures page and adds these photos to its folder at once, with the framing last chosen.
    void addPhotos(const QStringList &photos);
    PicturesPage *picturesPage() const { return m_picturesPage; }

    LearnerChoice *learnerChoice() const { return m_learnerChoice; }
    QTableView *table() const { return m_table; }
    QTableView *totals() const { return m_totals; }
    SessionModel *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }
    ProgressChart *chart() const { return m_chart; }
    SessionDetail *detail() const { return m_detail; }

private:
    QTabWidget *m_pages = nullptr;
    PicturesPage *m_picturesPage = nullptr;

    void buildMenus();
    bool picturesShown() const;
    // The Fichier menu and the status bar follow the page shown: each page has its own folder and message.
    void followShownPage();
    void showSessionsStatus(const QString &message);
    void showCurrentSession();
    void selectSourceRow(int row);
    void refreshTotals();
    // Lays the note of each file that is not a journal over its empty figures.
    void spanNotes();
    // A column that some sessions fill is shown; one that none fills is not, to spare the table's width.
    void showColumnIfFilled(int column, bool filled);
    void fitColumns();
    void syncTotalsWidths();
    void reportError(const QString &message);

    SuiviOptions m_options;
    SessionSource m_source;
    QString m_folder;
    QString m_sessionsStatus;
    QAction *m_exportAction = nullptr;
    LearnerChoice *m_learnerChoice;
    QLabel *m_folderLabel;
    SessionModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_table;
    QStandardItemModel *m_totalsModel;
    QTableView *m_totals;
    ProgressChart *m_chart;
    SessionDetail *m_detail;
};
