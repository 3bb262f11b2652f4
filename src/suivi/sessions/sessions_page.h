// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/folder_reader.h"
#include "suivi/sessions/session_source.h"
#include "suivi/suivi_page.h"

#include <functional>
#include <optional>

class FolderBar;
class LearnerChoice;
class ProgressChart;
class QSettings;
class SessionDetail;
class SessionModel;
class SessionReading;
class SessionsTable;

struct SessionsPageOptions
{
    // The folder opened at start; empty: as startFolder() finds it.
    QString folder;
    // The folder of this machine's learners (~/Classer), whose sessions the page offers to show; empty: none.
    QString classerFolder;
    // Where the last folder opened is remembered; null: nowhere.
    QSettings *settings = nullptr;
    // Asks for a folder, starting at the one given; an empty answer cancels.
    std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
    // Asks where to save the CSV export, suggesting a path; an empty answer cancels.
    std::function<QString(QWidget *parent, const QString &suggested)> chooseSaveFile;
    std::function<void(QWidget *parent, const QString &message)> showError;
    qint64 maxBytes = JournalReader::defaultMaxBytes;
    qint64 readingBytes = JournalReader::defaultReadingBytes;
};

// The sessions of one profile folder, of one learner or of all of them: a table with totals, a chart of
// progress, and the chosen session game by game. It only reads the folders, on a thread of its own.
class SessionsPage : public SuiviPage
{
    Q_OBJECT

public:
    static constexpr const char *settingsKey = "dossier";

    explicit SessionsPage(SessionsPageOptions options, QWidget *parent = nullptr);
    ~SessionsPage() override;

    // personnalisation/profil of the working directory: the folder the page opens first if it is there.
    static QString ownFolder(const QString &workingDirectory);

    QString folder() const override { return m_folder; }
    // Reads every profile file of folder and of its archives; a learner's profile folder is read as that
    // learner's.
    void openFolder(const QString &folder) override;
    void reload() override;
    void chooseFolder() override;
    QString statusText() const override { return m_status; }
    bool exportsCsv() const override { return true; }
    // Writes the table to the file the save seam names, in the order shown.
    bool exportCsv() override;

    // Reads the sessions of a learner, or of all of them, or of a folder; sessionsShown() tells when they
    // are.
    void openSource(const SessionSource &source);
    // Shows the sessions of folder as the reading gives them, and drops a reading under way.
    void showSessions(const QString &folder, QList<JournalSession> sessions);
    bool isReading() const { return m_reading != nullptr; }
    // The sessions in the order the table shows them.
    QList<JournalSession> sessionsInViewOrder() const;
    void focusTable();
    // The learners may have changed on the learners page.
    void reloadLearners();

signals:
    void readingProgressed(int done, int total);
    void readingChanged(bool reading);
    void sessionsShown();

private:
    void startReading(const SessionSource &source);
    void readingFinished();
    void stopReading();
    void showStatus(const QString &message);
    QString sessionsStatus(bool exists) const;
    void showCurrentSession();

    SessionsPageOptions m_options;
    SessionSource m_source;
    QString m_folder;
    QString m_status;
    SessionReading *m_reading = nullptr;
    // A source asked for while another was read: read next, the reading under way then left unshown.
    std::optional<SessionSource> m_next;
    FolderBar *m_folderBar = nullptr;
    LearnerChoice *m_learnerChoice;
    SessionModel *m_model;
    SessionsTable *m_table;
    ProgressChart *m_chart;
    SessionDetail *m_detail;
};
