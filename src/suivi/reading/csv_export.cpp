// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/csv_export.h"

#include "suivi/reading/figure_texts.h"

#include <QDate>
#include <QStringList>
#include <QTime>

namespace {

// A field is quoted only when it holds a semicolon, a quote or a line break; inside the quotes
// each quote is doubled, so `a;"b"` becomes `"a;""b"""`.
QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString clockDuration(int seconds)
{
    // Hours are not wrapped at 24, and minutes and seconds are padded to two digits: 90061 seconds
    // gives "25:01:01".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace JournalReader {

QByteArray exportCsv(const QList<JournalSession> &sessions)
{
    QStringList lines;
    lines << QStringLiteral(
        "Fichier;Date;Heure de début;Heure de fin;Durée;Parties réussies;"
        "Vérifications correctes;Partiellement correctes ou vides;Incorrectes;"
        "Clics sur Aide;Aide la plus haute;Terminée par FIN;Remarque;Archive;Élève;Édition");
    for (const JournalSession &session : sessions) {
        const SessionSummary &s = session.summary;
        // An unreadable session has no summary to date it, so the file's modification date stands
        // in for the start date.
        const QDate date = session.readable ? session.startDate() : session.modified.date();
        QStringList fields { session.fileName,
            date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString() };
        if (session.readable) {
            fields << formatTimeOfDay(s.startTime) << formatTimeOfDay(s.endTime) << clockDuration(s.duration)
                   << QString::number(s.gamesFinished) << QString::number(s.checks.correct)
                   << QString::number(s.checks.partial()) << QString::number(s.checks.incorrect)
                   << QString::number(s.helpClicks) << QString::number(s.highestHelpLevel)
                   << (s.ended ? QStringLiteral("oui") : QStringLiteral("non"));
        } else {
            // Ten empty fields keep the later columns under their headers: one for each figure the
            // readable branch adds, from start time to the FIN answer.
            for (int i = 0; i < 10; ++i) {
                fields << QString();
            }
        }
        fields << session.note << session.archive << session.learner << session.edition;
        // Quoting comes after all the fields are gathered, so the trailing text columns are
        // escaped as the figures are.
        for (QString &field : fields) {
            field = csvField(field);
        }
        lines << fields.join(QLatin1Char(';'));
    }
    // The byte-order mark goes before the header, and the last line ends with CR LF like the
    // others.
    return "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

std::optional<FileError> saveCsv(const QString &path, const QList<JournalSession> &sessions)
{
    // The file is written atomically, so a failed write leaves any earlier export in place and
    // comes back as the error.
    return FileSystem::real()->writeAtomically(path, exportCsv(sessions));
}

} // namespace JournalReader
