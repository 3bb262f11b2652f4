// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/session_detail.h"

#include "suivi/session_model.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum GameColumn { Game, Started, Taken, Correct, Partial, Incorrect, Help, Finished, GameColumns };

constexpr int lineRole = Qt::UserRole;

// One game as a row of the tree. Its texts are made when the tree asks for them, for the rows it shows or
// measures: a long session has a thousand games or more, and the table chooses its newest on every reload.
class GameItem : public QTreeWidgetItem
{
public:
    explicit GameItem(const JournalGame &game)
        : m_game(game)
    { }

    QVariant data(int column, int role) const override
    {
        const bool shown = column >= Game && column < GameColumns;
        if (shown && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            return text(GameColumn(column));
        }
        if (shown && role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
        if (role == lineRole && column == Game) {
            return m_game.firstLine;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    QVariant text(GameColumn column) const
    {
        const JournalGame &game = m_game;
        switch (column) {
        case Game:
            return QString::number(game.number);
        case Started:
            return JournalReader::formatTimeOfDay(game.startTime);
        case Taken:
            return JournalReader::formatDuration(game.seconds());
        case Correct:
            return QString::number(game.checks.correct);
        case Partial:
            return QString::number(game.checks.partial());
        case Incorrect:
            return QString::number(game.checks.incorrect);
        case Help:
            return game.helpClicks == 0 ? QStringLiteral("—")
                                        : QStringLiteral("%1 · %2")
                                              .arg(game.helpClicks)
                                              .arg(JournalReader::helpLevelName(game.highestHelpLevel));
        case Finished:
            return game.finished ? QStringLiteral("oui") : QStringLiteral("non");
        case GameColumns:
            break;
        }
        return {};
    }

    JournalGame m_game;
};

} // namespace

SessionDetail::SessionDetail(QWidget *parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_tabs(new QTabWidget(this))
    , m_games(new QTreeWidget(this))
    , m_journal(new QPlainTextEdit(this))
{
    m_heading->setWordWrap(true);
    m_heading->setTextFormat(Qt::RichText);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_games->setColumnCount(GameColumns);
    m_games->setHeaderLabels({ QStringLiteral("Partie"), QStringLiteral("Début"), QStringLiteral("Durée"),
        QStringLiteral("Correctes"), QStringLiteral("Partielles"), QStringLiteral("Incorrectes"),
        QStringLiteral("Aide"), QStringLiteral("Réussie") });
    m_games->headerItem()->setToolTip(
        Help, QStringLiteral("Clics sur AIDE et niveau le plus haut atteint : barres, puis couleurs"));
    m_games->headerItem()->setToolTip(
        Partial, QStringLiteral("Vérifications « correct incomplet » ou « vide » (visage neutre)"));
    m_games->headerItem()->setToolTip(Taken,
        QStringLiteral(
            "Du début de la partie à sa vérification correcte, ou à la dernière ligne de la partie"));
    m_games->setRootIsDecorated(false);
    m_games->setUniformRowHeights(true);
    m_games->setAlternatingRowColors(true);
    m_games->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The rows in view and a hundred more: measuring every row of a long session's games on each layout
    // kept the window busy for a tenth of a second after a folder was read.
    m_games->header()->setResizeContentsPrecision(100);
    m_games->header()->setStretchLastSection(false);
    m_games->header()->setDefaultAlignment(Qt::AlignCenter);
    m_games->setAccessibleName(QStringLiteral("Parties de la séance"));
    m_games->setToolTip(QStringLiteral("Entrée ou double-clic : voir la partie dans le journal"));
    connect(m_games, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { showLine(item->data(Game, lineRole).toInt()); });

    m_journal->setReadOnly(true);
    m_journal->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_journal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_journal->setAccessibleName(QStringLiteral("Journal tel qu'écrit"));
    // Read-only text still takes Tab, so the keyboard can leave it.
    m_journal->setTabChangesFocus(true);

    m_tabs->addTab(m_games, QStringLiteral("&Parties"));
    m_tabs->addTab(m_journal, QStringLiteral("&Journal"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &SessionDetail::fillJournal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_tabs, 1);
    setSession(nullptr);
}

void SessionDetail::setSession(const JournalSession *session)
{
    m_games->clear();
    if (m_journalFilled) {
        m_journal->clear(); // even an empty text costs a new document
    }
    m_session = session ? *session : JournalSession();
    m_journalFilled = false;
    if (!session) {
        m_heading->setText(QStringLiteral("<b>Aucune séance choisie.</b> Choisissez une ligne du tableau."));
        return;
    }
    const SessionSummary &s = session->summary;
    QString heading;
    if (session->readable) {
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
    heading += QStringLiteral(" — %1").arg(session->fileName.toHtmlEscaped());
    if (!session->note.isEmpty()) {
        const QString colour = session->readable ? QStringLiteral("#6a5000") : QStringLiteral("#a02020");
        heading += QStringLiteral("<br><span style=\"color:%1\">%2</span>")
                       .arg(colour, session->note.toHtmlEscaped());
    }
    m_heading->setText(heading);

    QList<QTreeWidgetItem *> items;
    // A folder's sessions keep only their summaries, but for the newest: any other's games are read again,
    // as its text is.
    for (const JournalGame &game : JournalReader::readGames(*session)) {
        items << new GameItem(game);
    }
    m_games->addTopLevelItems(items);

    fillJournal();
}

void SessionDetail::fillJournal()
{
    if (m_journalFilled || m_tabs->currentWidget() != m_journal) {
        return;
    }
    m_journalFilled = true;
    // The text as written, line ends made plain. The window keeps no file's text: it is read again.
    QString problem;
    QString text = JournalReader::readText(m_session, &problem);
    text.remove(QLatin1Char('\r'));
    m_journal->setPlainText(problem.isEmpty() ? text : QStringLiteral("(%1)").arg(problem));
}

void SessionDetail::showLine(int line)
{
    m_tabs->setCurrentWidget(m_journal);
    const QTextBlock block = m_journal->document()->findBlockByNumber(std::max(0, line - 1));
    QTextCursor cursor(block);
    cursor.select(QTextCursor::LineUnderCursor);
    m_journal->setTextCursor(cursor);
    m_journal->centerCursor();
    m_journal->setFocus();
}
