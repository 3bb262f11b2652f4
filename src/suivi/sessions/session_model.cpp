// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_model.h"

#include "classroom/pictograms.h"
#include "suivi/reading/figure_texts.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>

namespace {

// A column's heading: a short title, perhaps split over two lines, and its full explanation for
// the tool tip, as UTF-16 literals read by QString::fromUtf16.
struct Heading
{
    const char16_t *title;
    const char16_t *tip;
};

// Short two-line headings keep the table within a small screen; the tool tip says it in full.
constexpr Heading headings[SessionModel::ColumnCount] = {
    { u"N°", u"Numéro du fichier kolVUS-profil-N.txt" },
    { u"Date", u"Jour où la séance a commencé (d'après la date du fichier)" },
    { u"Élève", u"L'élève dans le dossier de qui la séance a été jouée" },
    { u"Édition", u"L'édition du jeu, d'après l'index des séances de l'élève (seances.txt)" },
    { u"Archive",
        u"Le sous-dossier des archives où se trouve le fichier ; vide s'il est dans le dossier des "
        u"profils" },
    { u"Début", u"Heure de la première ligne du journal" },
    { u"Fin", u"Heure de la dernière ligne du journal" },
    { u"Durée", u"Temps entre la première et la dernière ligne" },
    { u"Parties\nréussies", u"Parties terminées par une vérification correcte" },
    { u"Correctes", u"Vérifications au verdict « correct » (visage souriant)" },
    { u"Partielles\nou vides", u"Vérifications « correct incomplet » ou « vide » (visage neutre)" },
    { u"Incorrectes", u"Vérifications au verdict « incorrect » (visage triste)" },
    { u"Aides", u"Nombre de clics sur le bouton AIDE" },
    { u"Aide\nmax.", u"Niveau d'aide le plus haut atteint : barres, puis couleurs" },
    { u"FIN", u"La séance s'est terminée par le bouton FIN (ligne « Fin » présente)" },
    { u"Remarque", u"Ce qui ne va pas dans le fichier, s'il y a lieu" },
};

} // namespace

SessionModel::SessionModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// Only readable sessions add into the totals and counts. Unreadable ones show only through
// totalText's Note column, as the difference from the list's size.
void SessionModel::setSessions(QList<JournalSession> sessions)
{
    beginResetModel();
    m_sessions = std::move(sessions);
    // Zeroed before summing, so a reload does not add onto the previous totals.
    m_total = {};
    m_readable = 0;
    m_ended = 0;
    for (const JournalSession &session : std::as_const(m_sessions)) {
        if (session.readable) {
            m_total += session.summary;
            ++m_readable;
            m_ended += session.summary.ended ? 1 : 0;
        }
    }
    endResetModel();
}

int SessionModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_sessions.size());
}

int SessionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SessionModel::dateText(QDate date)
{
    // Uses the French day names whatever the system locale is: an abbreviated day, then a
    // two-digit day and month and the full year. An invalid date gives an empty string.
    return date.isValid() ? QLocale(QLocale::French).toString(date, QStringLiteral("ddd dd/MM/yyyy"))
                          : QString();
}

QPixmap SessionModel::pictogram(const QString &name) const
{
    // Pictograms are drawn once per name and kept. Each is one line of the application font high,
    // at the screen's pixel ratio.
    auto found = m_pictograms.constFind(name);
    if (found == m_pictograms.cend()) {
        const int side = QFontMetrics(QApplication::font()).height();
        found = m_pictograms.insert(name, Pictograms::render(name, side, qApp->devicePixelRatio()));
    }
    return *found;
}

QVariant SessionModel::data(const QModelIndex &index, int role) const
{
    // A row beyond the list gets nothing.
    if (!index.isValid() || index.row() >= m_sessions.size()) {
        return {};
    }
    const JournalSession &session = m_sessions.at(index.row());
    const SessionSummary &s = session.summary;
    const int column = index.column();
    // Answered on every column.
    if (role == ReadableRole) {
        return session.readable;
    }
    // The note is the tip on every column when there is one; otherwise only the Number column has
    // a tip, the file's path.
    if (role == Qt::ToolTipRole) {
        if (!session.note.isEmpty()) {
            return session.note;
        }
        return column == Number ? session.path : QVariant();
    }
    if (role == Qt::DecorationRole && column == Learner && !session.learnerPictogram.isEmpty()) {
        return pictogram(session.learnerPictogram);
    }
    // An information icon on a readable session with a note, a warning icon on an unreadable one.
    if (role == Qt::DecorationRole && column == Number && !session.note.isEmpty()) {
        return QApplication::style()->standardIcon(
            session.readable ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning);
    }
    // Tested before the Ended colour, so every cell of an unreadable row stays red.
    if (role == Qt::ForegroundRole && !session.readable) {
        return QBrush(QColor(0xA0, 0x20, 0x20));
    }
    if (role == Qt::ForegroundRole && column == Ended && !session.summary.ended) {
        return QBrush(QColor(0xB0, 0x50, 0x00)); // a session that stopped short deserves a look
    }
    if (role == Qt::TextAlignmentRole) {
        // Text columns align left and figures are centred. An unreadable row's Start cell holds
        // the note, so it aligns left too.
        const bool text = column == Note || column == Date || column == Learner || column == Edition
            || column == Archive || (column == Start && !session.readable);
        return text ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    }
    // From here on only DisplayRole and SortRole are answered.
    if (role != Qt::DisplayRole && role != SortRole) {
        return {};
    }
    const bool sorting = role == SortRole;
    // Number, Note, Learner, Edition and Archive give the same value for display and for sorting.
    if (column == Number) {
        return session.profileNumber;
    }
    if (column == Date) {
        // Sorts by the file's modification date and time, so rows sort chronologically rather than
        // by the shown text, which begins with a day name.
        if (sorting) {
            return session.modified;
        }
        // A readable session shows the day it started; an unreadable one falls back to the file's
        // modification date.
        return dateText(session.readable ? session.startDate() : session.modified.date());
    }
    if (column == Note) {
        return session.note;
    }
    if (column == Learner) {
        return session.learner;
    }
    if (column == Edition) {
        return session.edition;
    }
    if (column == Archive) {
        return session.archive;
    }
    if (!session.readable) {
        // The window spans this cell over the empty figures, so that the note reads in full.
        if (column == Start && !sorting) {
            return session.note;
        }
        // The figures of an unreadable row sort as -1 and show nothing.
        return sorting ? QVariant(-1) : QVariant();
    }
    switch (column) {
    case Start:
        // Time, duration, help level and ended columns sort by raw value and display formatted
        // text.
        return sorting ? QVariant(s.startTime) : JournalReader::formatTimeOfDay(s.startTime);
    case End:
        return sorting ? QVariant(s.endTime) : JournalReader::formatTimeOfDay(s.endTime);
    case Duration:
        return sorting ? QVariant(s.duration) : JournalReader::formatDuration(s.duration);
    case GamesFinished:
        return s.gamesFinished;
    case Correct:
        return s.checks.correct;
    case Partial:
        return s.checks.partial();
    case Incorrect:
        return s.checks.incorrect;
    case HelpClicks:
        return s.helpClicks;
    case HighestHelp:
        return sorting ? QVariant(s.highestHelpLevel) : JournalReader::helpLevelName(s.highestHelpLevel);
    case Ended:
        return sorting ? QVariant(s.ended) : (s.ended ? QStringLiteral("oui") : QStringLiteral("non"));
    default:
        return {};
    }
}

QVariant SessionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and columns out of range keep the base class's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        // A title with a newline shows on two lines.
        return QString::fromUtf16(headings[section].title);
    }
    if (role == Qt::ToolTipRole) {
        return QString::fromUtf16(headings[section].tip);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString SessionModel::totalText(int column) const
{
    const SessionSummary &t = m_total;
    // Sessions not counted as readable.
    const int unreadable = int(m_sessions.size()) - m_readable;
    switch (column) {
    case Number:
        return QStringLiteral("Total");
    case Date:
        // French counts 0 and 1 in the singular.
        return (m_readable <= 1 ? QStringLiteral("%1 séance") : QStringLiteral("%1 séances")).arg(m_readable);
    case Duration:
        return JournalReader::formatDuration(t.duration);
    case GamesFinished:
        return QString::number(t.gamesFinished);
    case Correct:
        return QString::number(t.checks.correct);
    case Partial:
        return QString::number(t.checks.partial());
    case Incorrect:
        return QString::number(t.checks.incorrect);
    case HelpClicks:
        return QString::number(t.helpClicks);
    case HighestHelp:
        // With no readable session the column stays empty rather than naming the lowest level.
        return m_readable > 0 ? JournalReader::helpLevelName(t.highestHelpLevel) : QString();
    case Ended:
        // Ended sessions out of readable ones, e.g. 7 of 9 read "7 / 9".
        return QStringLiteral("%1 / %2").arg(m_ended).arg(m_readable);
    case Note:
        if (unreadable == 0) {
            return {};
        }
        // One file is named in the singular; three read "3 fichiers illisibles".
        return unreadable == 1 ? QStringLiteral("1 fichier illisible")
                               : QStringLiteral("%1 fichiers illisibles").arg(unreadable);
    // Columns with no total, such as Start, End, Learner, Edition and Archive, stay empty.
    default:
        return {};
    }
}
