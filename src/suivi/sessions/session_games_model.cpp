// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_games_model.h"

#include "suivi/reading/figure_texts.h"

namespace {

// Builds one cell's text on demand from a game's fields; column values outside the enum give an
// empty string.
QString cellText(const JournalGame &game, SessionGamesModel::Column column)
{
    switch (column) {
    case SessionGamesModel::Game:
        return QString::number(game.number);
    case SessionGamesModel::Started:
        return JournalReader::formatTimeOfDay(game.startTime);
    case SessionGamesModel::Taken:
        return JournalReader::formatDuration(game.seconds());
    case SessionGamesModel::Correct:
        return QString::number(game.checks.correct);
    case SessionGamesModel::Partial:
        return QString::number(game.checks.partial());
    case SessionGamesModel::Incorrect:
        return QString::number(game.checks.incorrect);
    case SessionGamesModel::Help:
        // A dash when no help was asked for; otherwise the click count and the name of the highest
        // level, e.g. 3 clicks give "3 · " followed by that level's name.
        return game.helpClicks == 0 ? QStringLiteral("—")
                                    : QStringLiteral("%1 · %2")
                                          .arg(game.helpClicks)
                                          .arg(JournalReader::helpLevelName(game.highestHelpLevel));
    case SessionGamesModel::Finished:
        return game.finished ? QStringLiteral("oui") : QStringLiteral("non");
    // ColumnCount only counts the columns, so it has no text.
    case SessionGamesModel::ColumnCount:
        break;
    }
    return {};
}

} // namespace

void SessionGamesModel::setGames(QList<JournalGame> games)
{
    // When both lists are empty, the reset is skipped: a repeated setSession(nullptr) costs the
    // view nothing.
    if (games.isEmpty() && m_games.isEmpty()) {
        return;
    }
    // A full reset, since the whole list changes at once.
    beginResetModel();
    m_games = std::move(games);
    endResetModel();
}

int SessionGamesModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_games.size());
}

int SessionGamesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SessionGamesModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, indexes from another model and rows or columns out of range before
    // any list access.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const JournalGame &game = m_games.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(game, Column(index.column()));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // The same line on every column of the row.
    case lineRole:
        return game.firstLine;
    default:
        return {};
    }
}

QVariant SessionGamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections within the columns have headings.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // Titles in the order of Column, built once on first use.
        static const QStringList titles { QStringLiteral("Partie"), QStringLiteral("Début"),
            QStringLiteral("Durée"), QStringLiteral("Correctes"), QStringLiteral("Partielles"),
            QStringLiteral("Incorrectes"), QStringLiteral("Aide"), QStringLiteral("Réussie") };
        return titles.at(section);
    }
    if (role == Qt::ToolTipRole) {
        // Only three columns carry a header tip.
        switch (section) {
        case Help:
            return QStringLiteral("Clics sur AIDE et niveau le plus haut atteint : barres, puis couleurs");
        case Partial:
            return QStringLiteral("Vérifications « correct incomplet » ou « vide » (visage neutre)");
        case Taken:
            return QStringLiteral(
                "Du début de la partie à sa vérification correcte, ou à la dernière ligne de la partie");
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    return {};
}
