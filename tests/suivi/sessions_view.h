// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the follow-up window's sessions page that a person looks at, found by name.

#include "suivi/sessions/learner_choice.h"
#include "suivi/sessions/progress_chart.h"
#include "suivi/sessions/session_detail.h"
#include "suivi/sessions/session_model.h"
#include "suivi/sessions/sessions_page.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

// Gathers the sessions page's widgets and models from a window by their object names, so tests can
// drive it the way a person would.
struct SessionsView
{
    // Each member is null when no child matches; the page alone is found by type only.
    explicit SessionsView(const QWidget &window)
        : page(window.findChild<SessionsPage *>())
        , learnerChoice(window.findChild<LearnerChoice *>(QStringLiteral("learnerChoice")))
        , model(window.findChild<SessionModel *>(QStringLiteral("sessionModel")))
        , proxy(window.findChild<QSortFilterProxyModel *>(QStringLiteral("sessionOrder")))
        , table(window.findChild<QTableView *>(QStringLiteral("sessionsTable")))
        , totals(window.findChild<QTableView *>(QStringLiteral("sessionTotals")))
        , chart(window.findChild<ProgressChart *>(QStringLiteral("progressChart")))
        , detail(window.findChild<SessionDetail *>(QStringLiteral("sessionDetail")))
        , learnerCombo(window.findChild<QComboBox *>(QStringLiteral("learnerCombo")))
        , games(window.findChild<QTreeView *>(QStringLiteral("sessionGames")))
        , detailTabs(window.findChild<QTabWidget *>(QStringLiteral("sessionDetailTabs")))
        , journal(window.findChild<QPlainTextEdit *>(QStringLiteral("sessionJournal")))
    { }

    // Whether the reading under way, if any, has ended with its sessions shown.
    [[nodiscard]] bool read() const
    {
        // A missing widget makes the wait fail instead of leading a test to use a null pointer;
        // model, proxy, totals, chart and detail are not checked here.
        if (!page || !table || !learnerCombo || !games || !detailTabs || !journal) {
            return false;
        }
        // With no reading under way, the sessions are already shown, so there is nothing to wait
        // for.
        if (!page->isReading()) {
            return true;
        }
        QSignalSpy shown(page, &SessionsPage::sessionsShown);
        // The event loop runs for up to 60 s while waiting for sessionsShown; a timeout returns
        // false.
        return shown.wait(60000);
    }

    SessionsPage *page;
    LearnerChoice *learnerChoice;
    // Unlike proxy, this is the source model, whose rows are not in view order.
    SessionModel *model;
    QSortFilterProxyModel *proxy;
    QTableView *table;
    QTableView *totals;
    ProgressChart *chart;
    SessionDetail *detail;
    QComboBox *learnerCombo;
    QTreeView *games; // the chosen session's games
    QTabWidget *detailTabs;
    QPlainTextEdit *journal; // the chosen session's journal as written
};
