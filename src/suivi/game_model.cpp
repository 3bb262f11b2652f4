// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/game_model.h"

#include "suivi/reading/csv_export.h"

namespace {

// Gives a game's text for one column. Help shows a dash when there were no clicks, or else the
// count and the highest level's name, as in "3 · " followed by that name.
QString cellText(const JournalGame &game, GameModel::Column column)
{
    switch (column) {
    case GameModel::Game:
        return QString::number(game.number);
    case GameModel::Started:
        return JournalReader::formatTimeOfDay(game.startTime);
    case GameModel::Taken:
        return JournalReader::formatDuration(game.seconds());
    case GameModel::Correct:
        return QString::number(game.checks.correct);
    case GameModel::Partial:
        return QString::number(game.checks.partial());
    case GameModel::Incorrect:
        return QString::number(game.checks.incorrect);
    case GameModel::Help:
        return game.helpClicks == 0 ? QStringLiteral("—")
                                    : QStringLiteral("%1 · %2")
                                          .arg(game.helpClicks)
                                          .arg(JournalReader::helpLevelName(game.highestHelpLevel));
    case GameModel::Finished:
        return game.finished ? QStringLiteral("oui") : QStringLiteral("non");
    // ColumnCount is not a real column and yields an empty text.
    case GameModel::ColumnCount:
        break;
    }
    return {};
}

} // namespace

// Two empty lists skip the reset, so views are not reset for nothing. Any other call replaces
// every row at once.
void GameModel::setGames(QList<JournalGame> games)
{
    if (games.isEmpty() && m_games.isEmpty()) {
        return;
    }
    beginResetModel();
    m_games = std::move(games);
    endResetModel();
}

int GameModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_games.size());
}

int GameModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GameModel::data(const QModelIndex &index, int role) const
{
    // checkIndex with IndexIsValid rejects invalid indexes, indexes of other models and
    // out-of-range ones, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const JournalGame &game = m_games.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(game, Column(index.column()));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // Gives the game's first line.
    case lineRole:
        return game.firstLine;
    default:
        return {};
    }
}

QVariant GameModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers within the columns have data.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The titles must stay in the order of Column, one per section.
        static const QStringList titles { QStringLiteral("Partie"), QStringLiteral("Début"),
            QStringLiteral("Durée"), QStringLiteral("Correctes"), QStringLiteral("Partielles"),
            QStringLiteral("Incorrectes"), QStringLiteral("Aide"), QStringLiteral("Réussie") };
        return titles.at(section);
    }
    if (role == Qt::ToolTipRole) {
        // Only Help, Partial and Taken have tooltips.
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
