// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/time_format.h"

#include <QStringDecoder>
#include <algorithm>

#if defined(Q_OS_UNIX)
#include <clocale>
#include <langinfo.h>
#else
#include <QLocale>
#endif

namespace {

const QString fallbackPattern = QStringLiteral("%H:%M:%S");
const QString defaultTwelveHourPattern = QStringLiteral("%I:%M:%S %p");

enum class Padding { Zero, Space, None };

void appendNumber(QString &out, int value, Padding padding)
{
    if (value < 10 && padding == Padding::Zero) {
        out += QLatin1Char('0');
    } else if (value < 10 && padding == Padding::Space) {
        out += QLatin1Char(' ');
    }
    out += QString::number(value);
}

#if defined(Q_OS_UNIX)
// nl_langinfo answers in the codeset of LC_CTYPE, which may be a legacy one (fr_FR is ISO-8859-1).
QString fromLocaleBytes(const char *bytes)
{
    if (bytes == nullptr) {
        return {};
    }
    QStringDecoder decoder(nl_langinfo(CODESET));
    if (!decoder.isValid()) {
        return QString::fromLocal8Bit(bytes);
    }
    return decoder.decode(QByteArrayView(bytes));
}
#endif

} // namespace

TimeFormat::TimeFormat()
    : TimeFormat(QString(), QStringLiteral("AM"), QStringLiteral("PM"))
{ }

TimeFormat::TimeFormat(QString pattern, QString amText, QString pmText, QString twelveHourPattern)
    : m_pattern(pattern.trimmed().isEmpty() ? fallbackPattern : std::move(pattern))
    , m_amText(std::move(amText))
    , m_pmText(std::move(pmText))
    , m_twelveHourPattern(
          twelveHourPattern.trimmed().isEmpty() ? defaultTwelveHourPattern : std::move(twelveHourPattern))
{ }

TimeFormat TimeFormat::fromProcessLocale()
{
#if defined(Q_OS_UNIX)
    // Re-reading the environment here is what makes a later call see changed settings. An unknown locale
    // leaves LC_TIME as it was, which is then what we read.
    std::setlocale(LC_TIME, "");
    return TimeFormat(fromLocaleBytes(nl_langinfo(T_FMT)), fromLocaleBytes(nl_langinfo(AM_STR)),
        fromLocaleBytes(nl_langinfo(PM_STR)), fromLocaleBytes(nl_langinfo(T_FMT_AMPM)));
#else
    const QLocale locale = QLocale::system();
    return fromQtPattern(locale.timeFormat(QLocale::LongFormat), locale.amText(), locale.pmText());
#endif
}

TimeFormat TimeFormat::fromQtPattern(const QString &qtPattern, QString amText, QString pmText)
{
    // In Qt's patterns "h" means a 12-hour clock only when an AM/PM field is present.
    bool twelveHour = false;
    bool quoted = false;
    for (int i = 0; i < qtPattern.size(); ++i) {
        const QChar c = qtPattern.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A'))) {
            twelveHour = true;
        }
    }

    QString pattern;
    quoted = false;
    for (int i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < qtPattern.size() && qtPattern.at(i + 1) == QLatin1Char('\'')) {
                pattern += QLatin1Char('\''); // '' is a literal quote, inside or outside quoted text
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || !c.isLetter()) {
            pattern += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < qtPattern.size() && qtPattern.at(i + run) == c) {
            ++run;
        }
        const bool twoDigits = run >= 2;
        int consumed = std::min(run, 2);
        switch (c.unicode()) {
        case 'h':
            pattern += twelveHour ? (twoDigits ? u"%I" : u"%-I") : (twoDigits ? u"%H" : u"%-H");
            break;
        case 'H':
            pattern += twoDigits ? u"%H" : u"%-H";
            break;
        case 'm':
            pattern += twoDigits ? u"%M" : u"%-M";
            break;
        case 's':
            pattern += twoDigits ? u"%S" : u"%-S";
            break;
        case 'A':
        case 'a': { // "AP" or "A": upper case designator; "ap" or "a": lower case
            const bool pair = i + 1 < qtPattern.size() && qtPattern.at(i + 1).toLower() == QLatin1Char('p');
            consumed = pair ? 2 : 1;
            pattern += c == QLatin1Char('A') ? u"%^p" : u"%P";
            break;
        }
        case 't': // time zone
        case 'z': // milliseconds
            consumed = run;
            break;
        default:
            consumed = run;
            pattern += QString(run, c);
        }
        i += consumed;
    }
    return TimeFormat(pattern, std::move(amText), std::move(pmText));
}

QString TimeFormat::format(QTime time) const
{
    return format(time.hour(), time.minute(), time.second());
}

QString TimeFormat::format(int hour, int minute, int second) const
{
    QString out;
    appendExpansion(out, m_pattern, hour, minute, second, 0);
    // Dropped fields (an empty designator, a time zone) must not leave spaces at either end.
    return out.trimmed();
}

void TimeFormat::appendExpansion(
    QString &out, QStringView pattern, int hour, int minute, int second, int depth) const
{
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const QString &designator = hour < 12 ? m_amText : m_pmText;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        ++i;
        QChar flag;
        if (QStringView(u"-_0^#").contains(pattern.at(i)) && i + 1 < pattern.size()) {
            flag = pattern.at(i++);
        }
        if ((pattern.at(i) == QLatin1Char('E') || pattern.at(i) == QLatin1Char('O'))
            && i + 1 < pattern.size()) {
            ++i; // alternative representations: we write the plain one
        }
        auto padding = [&flag](Padding standard) {
            if (flag == QLatin1Char('-')) {
                return Padding::None;
            }
            if (flag == QLatin1Char('_')) {
                return Padding::Space;
            }
            if (flag == QLatin1Char('0')) {
                return Padding::Zero;
            }
            return standard;
        };
        switch (pattern.at(i).unicode()) {
        case 'H':
            appendNumber(out, hour, padding(Padding::Zero));
            break;
        case 'I':
            appendNumber(out, hour12, padding(Padding::Zero));
            break;
        case 'k':
            appendNumber(out, hour, padding(Padding::None));
            break;
        case 'l':
            appendNumber(out, hour12, padding(Padding::None));
            break;
        case 'M':
            appendNumber(out, minute, padding(Padding::Zero));
            break;
        case 'S':
            appendNumber(out, second, padding(Padding::Zero));
            break;
        case 'p':
            out += flag == QLatin1Char('^') ? designator.toUpper() : designator;
            break;
        case 'P':
            out += designator.toLower();
            break;
        case 'T':
            appendExpansion(out, u"%H:%M:%S", hour, minute, second, depth + 1);
            break;
        case 'R':
            appendExpansion(out, u"%H:%M", hour, minute, second, depth + 1);
            break;
        case 'r':
            // A locale's 12-hour pattern might itself say %r: expand it once only.
            appendExpansion(out,
                depth == 0 ? QStringView(m_twelveHourPattern) : QStringView(defaultTwelveHourPattern), hour,
                minute, second, depth + 1);
            break;
        case 'n':
            out += QLatin1Char(' '); // a journal line stays one line
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        default:
            break; // time zone (%z %Z) and fields that are not a time of day
        }
    }
}
