// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_detail.h"

#include "suivi/reading/figure_texts.h"
#include "suivi/sessions/session_games_model.h"
#include "suivi/sessions/session_model.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeView>
#include <QVBoxLayout>

SessionDetail::SessionDetail(QWidget *parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_tabs(new QTabWidget(this))
    , m_gameModel(new SessionGamesModel(this))
    , m_games(new QTreeView(this))
    , m_journal(new QPlainTextEdit(this))
{
    // The heading is built as rich text with escaped parts, and stays selectable so a file name
    // can be copied.
    m_heading->setWordWrap(true);
    m_heading->setTextFormat(Qt::RichText);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_tabs->setObjectName(QStringLiteral("sessionDetailTabs"));
    m_games->setObjectName(QStringLiteral("sessionGames"));
    m_journal->setObjectName(QStringLiteral("sessionJournal"));
    m_games->setModel(m_gameModel);
    m_games->setRootIsDecorated(false);
    m_games->setUniformRowHeights(true);
    m_games->setAlternatingRowColors(true);
    // Columns fit their contents rather than stretching.
    m_games->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The rows in view and a hundred more: a long session has thousands of games, and every layout would
    // measure them all.
    m_games->header()->setResizeContentsPrecision(100);
    m_games->header()->setStretchLastSection(false);
    m_games->header()->setDefaultAlignment(Qt::AlignCenter);
    m_games->setAccessibleName(QStringLiteral("Parties de la séance"));
    m_games->setToolTip(QStringLiteral("Entrée ou double-clic : voir la partie dans le journal"));
    // The game's first journal line, carried on every column, so activating any cell of a row
    // reaches the same line.
    connect(m_games, &QTreeView::activated, this,
        [this](const QModelIndex &index) { showLine(index.data(SessionGamesModel::lineRole).toInt()); });

    m_journal->setReadOnly(true);
    m_journal->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are not wrapped and use a fixed-width font, so each journal line shows on one screen
    // line as written.
    m_journal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_journal->setAccessibleName(QStringLiteral("Journal tel qu'écrit"));
    // Read-only text still takes Tab, so the keyboard can leave it.
    m_journal->setTabChangesFocus(true);

    m_tabs->addTab(m_games, QStringLiteral("&Parties"));
    m_tabs->addTab(m_journal, QStringLiteral("&Journal"));
    // Showing the Journal tab fills it the first time for the current session; otherwise
    // fillJournal returns at once.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SessionDetail::fillJournal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_tabs, 1);
    // Starts with nothing chosen: no games and a heading that asks for a row. Because
    // m_journalFilled starts true, the empty editor is cleared once here.
    setSession(nullptr);
}

void SessionDetail::setSession(const JournalSession *session)
{
    if (m_journalFilled) {
        m_journal->clear(); // even an empty text costs a new document
    }
    // Keeps its own copy, so that fillJournal can read the text later, when the tab is shown,
    // whatever becomes of the caller's session.
    m_session = session ? *session : JournalSession();
    // Marks the journal as not yet filled for this session.
    m_journalFilled = false;
    if (!session) {
        m_gameModel->setGames({});
        m_heading->setText(QStringLiteral("<b>Aucune séance choisie.</b> Choisissez une ligne du tableau."));
        return;
    }
    const SessionSummary &s = session->summary;
    QString heading;
    if (session->readable) {
        // A readable session gets its day, first and last times and duration, then whether FIN
        // ended it.
        heading
            = QStringLiteral("<b>Séance du %1</b>, de %2 à %3 (%4)")
                  .arg(SessionModel::dateText(session->startDate()),
                      JournalReader::formatTimeOfDay(s.startTime), JournalReader::formatTimeOfDay(s.endTime),
                      JournalReader::formatDuration(s.duration));
        heading
            += s.ended ? QStringLiteral(", terminée par FIN") : QStringLiteral(", <b>arrêtée avant FIN</b>");
    } else {
        heading = QStringLiteral("<b>Fichier illisible</b>");
    }
    // The file name, like every text taken from the session, is escaped, since the label reads
    // rich text.
    heading += QStringLiteral(" — %1").arg(session->fileName.toHtmlEscaped());
    if (!session->learner.isEmpty()) {
        // The learner's name goes in front, in bold, before the rest of the heading.
        heading = QStringLiteral("<b>%1</b> : ").arg(session->learner.toHtmlEscaped()) + heading;
    }
    if (!session->archive.isEmpty()) {
        heading += QStringLiteral(", archive « %1 »").arg(session->archive.toHtmlEscaped());
    }
    if (!session->note.isEmpty()) {
        // The note is brown under a readable session and red under an unreadable one.
        const QString colour = session->readable ? QStringLiteral("#6a5000") : QStringLiteral("#a02020");
        heading += QStringLiteral("<br><span style=\"color:%1\">%2</span>")
                       .arg(colour, session->note.toHtmlEscaped());
    }
    m_heading->setText(heading);

    m_gameModel->setGames(session->games);

    // Fills the journal right away only if its tab is already the current one.
    fillJournal();
}

void SessionDetail::fillJournal()
{
    // Fills at most once per session, and only while the journal's tab is shown.
    if (m_journalFilled || m_tabs->currentWidget() != m_journal) {
        return;
    }
    m_journalFilled = true;
    // The text as written, line ends made plain.
    QString text = m_session.text();
    // Carriage returns are removed so CR-LF ends leave no stray characters in the editor.
    text.remove(QLatin1Char('\r'));
    m_journal->setPlainText(text);
}

void SessionDetail::showLine(int line)
{
    // Switching tabs emits currentChanged, which fills the journal first, so the block looked up
    // next exists. If the tab was already current, setSession has filled it.
    m_tabs->setCurrentWidget(m_journal);
    const QTextBlock block = m_journal->document()->findBlockByNumber(std::max(0, line - 1));
    QTextCursor cursor(block);
    cursor.select(QTextCursor::LineUnderCursor);
    m_journal->setTextCursor(cursor);
    // Scrolls so the selected line sits mid-view where the scroll range allows.
    m_journal->centerCursor();
    // Focus moves into the journal, so the keyboard carries on from the chosen line.
    m_journal->setFocus();
}
