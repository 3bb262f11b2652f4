// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeView;
class SessionGamesModel;

// The session chosen in the table: game by game (time taken, checks, help), and its journal as written.
class SessionDetail : public QWidget
{
    Q_OBJECT

public:
    explicit SessionDetail(QWidget *parent = nullptr);

    // Null: nothing chosen.
    void setSession(const JournalSession *session);

    QLabel *heading() const { return m_heading; }

private:
    // Shows the journal tab with the given 1-based line at the top.
    void showLine(int line);
    // The journal's text is laid out only when its tab is shown: a long one takes a while.
    void fillJournal();

    JournalSession m_session;
    bool m_journalFilled = true;

    QLabel *m_heading;
    QTabWidget *m_tabs;
    SessionGamesModel *m_gameModel;
    QTreeView *m_games;
    QPlainTextEdit *m_journal;
};
