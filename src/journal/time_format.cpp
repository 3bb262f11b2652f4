// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/time_format.h"

#include <QStringDecoder>
#include <iterator>

#if defined(Q_OS_UNIX)
#include <clocale>
#include <langinfo.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <QLocale>
#endif

namespace {

const QString fallbackPattern = QStringLiteral("%H:%M:%S");
const QString defaultTwelveHourPattern = QStringLiteral("%I:%M:%S %p");
// Qt pads numbers with zeros only: a field padded with a space follows this mark, and the mark and a zero
// after it become a space.
constexpr QChar spaceMark(0xE000);

// A Qt pattern for one half of the day, built from text and Qt's fields; the designator is written in as
// text. Text is quoted a run at a time, as two quoted runs side by side would read as a quote; a field
// right after one of the same letter starts a new piece, as Qt would read the two as one.
class QtPattern
{
public:
    QString text; // the literal text waiting for the next field
    bool twelveHour = false; // holds a 12-hour field
    bool shows = false; // holds a field, a designator or text other than blanks

    void field(QStringView letters)
    {
        flush();
        if (m_pieces.last().endsWith(letters.front())) {
            m_pieces.append(QString());
        }
        m_pieces.last() += letters;
        shows = true;
    }
    QStringList finish()
    {
        flush();
        return m_pieces;
    }

private:
    void flush()
    {
        shows = shows || !text.trimmed().isEmpty();
        QString &out = m_pieces.last();
        // Leading quotes are written as "''" each: three quotes would read as a quote, then an opening one.
        qsizetype quotes = 0;
        while (quotes < text.size() && text.at(quotes) == QLatin1Char('\'')) {
            out += QStringLiteral("''");
            ++quotes;
        }
        if (quotes < text.size()) {
            out += QLatin1Char('\'') + text.sliced(quotes).replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
        }
        text.clear();
    }
    QStringList m_pieces { QString() };
};

// A C library pattern into `qt`.
void translateStrftime(QtPattern &qt, QStringView pattern, const QString &designator,
    const QString &twelveHourPattern, int depth)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 == pattern.size()) {
            qt.text += c;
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
        // One letter for no padding, two for zeros, and a mark before two for a space.
        const auto number = [&](char16_t letter, bool zeros) {
            if (flag == QLatin1Char('_')) {
                qt.text += spaceMark;
            }
            const bool padded = flag == QLatin1Char('-')               ? false
                : flag == QLatin1Char('_') || flag == QLatin1Char('0') ? true
                                                                       : zeros;
            qt.field(QString(padded ? 2 : 1, QChar(letter)));
        };
        const QChar conversion = pattern.at(i);
        if (conversion == QLatin1Char('I') || conversion == QLatin1Char('l')) {
            qt.twelveHour = true;
        }
        switch (conversion.unicode()) {
        case 'H':
        case 'I':
            number(conversion == QLatin1Char('H') ? u'H' : u'h', true);
            break;
        case 'k':
        case 'l':
            number(conversion == QLatin1Char('k') ? u'H' : u'h', false);
            break;
        case 'M':
            number(u'm', true);
            break;
        case 'S':
            number(u's', true);
            break;
        case 'p':
            qt.text += flag == QLatin1Char('^') ? designator.toUpper() : designator;
            qt.shows = true;
            break;
        case 'P':
            qt.text += designator.toLower();
            qt.shows = true;
            break;
        case 'T':
            translateStrftime(qt, u"%H:%M:%S", designator, twelveHourPattern, depth + 1);
            break;
        case 'R':
            translateStrftime(qt, u"%H:%M", designator, twelveHourPattern, depth + 1);
            break;
        case 'r':
            // A locale's 12-hour pattern might itself say %r: expand it once only.
            translateStrftime(qt, depth == 0 ? twelveHourPattern : defaultTwelveHourPattern, designator,
                twelveHourPattern, depth + 1);
            break;
        case 'n':
            qt.text += QLatin1Char(' '); // a journal line stays one line
            break;
        case 't':
            qt.text += QLatin1Char('\t');
            break;
        case '%':
            qt.text += QLatin1Char('%');
            break;
        default:
            break; // time zone (%z %Z) and fields that are not a time of day
        }
    }
}

// A QLocale pattern into `qt`: its designator written in as text, the time zone and milliseconds dropped,
// letters that are no time field kept as text.
void translateQt(QtPattern &qt, QStringView pattern, const QString &designator)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                qt.text += QLatin1Char('\''); // '' is a literal quote, inside or outside quoted text
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (quoted || !QStringView(u"hHmsaAtz").contains(c)) {
            qt.text += c;
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            qt.text += c == QLatin1Char('A') ? designator.toUpper() : designator.toLower();
            qt.shows = true;
            qt.twelveHour = true; // in Qt's patterns "h" is of a 12-hour clock beside an AM/PM field
            if (i + 1 < pattern.size() && pattern.at(i + 1).toLower() == QLatin1Char('p')) {
                ++i;
            }
        } else if (c != QLatin1Char('t') && c != QLatin1Char('z')) {
            // Qt takes at most two letters a field, and the next ones as the next field.
            const qsizetype letters = i + 1 < pattern.size() && pattern.at(i + 1) == c ? 2 : 1;
            qt.field(pattern.sliced(i, letters));
            i += letters - 1;
        }
    }
}

// A Windows picture into a C library pattern; *shortMarker tells a "t" (the designator's first letter) with
// no "tt" beside it.
QString translateWindows(QStringView picture, bool *shortMarker)
{
    QString out;
    bool quoted = false;
    bool shortSeen = false;
    bool longSeen = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < picture.size() && picture.at(i + 1) == QLatin1Char('\'')) {
                out += QLatin1Char('\''); // '' is a literal quote, inside or outside quoted text
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (quoted || !QStringView(u"hHmst").contains(c)) {
            out += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
            continue;
        }
        // A run of one letter is one field: one letter unpadded, two or more with a leading zero.
        qsizetype run = 1;
        while (i + run < picture.size() && picture.at(i + run) == c) {
            ++run;
        }
        i += run - 1;
        const bool padded = run > 1;
        switch (c.unicode()) {
        case 'h':
            out += padded ? u"%I" : u"%-I";
            break;
        case 'H':
            out += padded ? u"%H" : u"%-H";
            break;
        case 'm':
            out += padded ? u"%M" : u"%-M";
            break;
        case 's':
            out += padded ? u"%S" : u"%-S";
            break;
        default: // 't'
            out += u"%p";
            (padded ? longSeen : shortSeen) = true;
            break;
        }
    }
    *shortMarker = shortSeen && !longSeen;
    return out;
}

#if defined(Q_OS_WIN)
QString localeText(LCTYPE type)
{
    wchar_t text[LOCALE_NAME_MAX_LENGTH * 2];
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, int(std::size(text)));
    return length > 1 ? QString::fromWCharArray(text, length - 1) : QString();
}
#endif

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

TimeFormat::TimeFormat(
    const QString &pattern, const QString &amText, const QString &pmText, const QString &twelveHourPattern)
{
    const QString &strftime = pattern.trimmed().isEmpty() ? fallbackPattern : pattern;
    const QString &twelve
        = twelveHourPattern.trimmed().isEmpty() ? defaultTwelveHourPattern : twelveHourPattern;
    for (int half = 0; half < 2; ++half) {
        QtPattern qt;
        translateStrftime(qt, strftime, half == 0 ? amText : pmText, twelve, 0);
        m_patterns[half] = qt.finish();
        m_twelveHour = qt.twelveHour;
    }
}

TimeFormat TimeFormat::fromProcessLocale()
{
#if defined(Q_OS_UNIX)
    // The C library's pattern, not QLocale's, which writes other text (en_US: "1:05:03 PM", not
    // "01:05:03 PM"). Re-reading the environment here is what makes a later call see changed settings. An
    // unknown locale leaves LC_TIME as it was, which is then what we read.
    std::setlocale(LC_TIME, "");
    return TimeFormat(fromLocaleBytes(nl_langinfo(T_FMT)), fromLocaleBytes(nl_langinfo(AM_STR)),
        fromLocaleBytes(nl_langinfo(PM_STR)), fromLocaleBytes(nl_langinfo(T_FMT_AMPM)));
#elif defined(Q_OS_WIN)
    // The settings are read afresh at each call, so a change in the control panel is seen at the next one.
    return fromWindowsPicture(
        localeText(LOCALE_STIMEFORMAT), localeText(LOCALE_S1159), localeText(LOCALE_S2359));
#else
    const QLocale locale = QLocale::system();
    return fromQtPattern(locale.timeFormat(QLocale::LongFormat), locale.amText(), locale.pmText());
#endif
}

TimeFormat TimeFormat::fromQtPattern(const QString &qtPattern, const QString &amText, const QString &pmText)
{
    TimeFormat format;
    for (int half = 0; half < 2; ++half) {
        QtPattern qt;
        translateQt(qt, qtPattern, half == 0 ? amText : pmText);
        QStringList pattern = qt.finish();
        if (!qt.shows) {
            return TimeFormat(QString(), amText, pmText);
        }
        format.m_patterns[half] = std::move(pattern);
        format.m_twelveHour = qt.twelveHour;
    }
    return format;
}

TimeFormat TimeFormat::fromWindowsPicture(
    const QString &picture, const QString &amText, const QString &pmText)
{
    bool shortMarker = false;
    const QString pattern = translateWindows(picture, &shortMarker);
    return shortMarker ? TimeFormat(pattern, amText.left(1), pmText.left(1))
                       : TimeFormat(pattern, amText, pmText);
}

QString strftimeFromWindowsPicture(QStringView picture)
{
    bool shortMarker = false;
    return translateWindows(picture, &shortMarker);
}

QString TimeFormat::format(QTime time) const
{
    return format(time.hour(), time.minute(), time.second());
}

QString TimeFormat::format(int hour, int minute, int second) const
{
    QString out;
    for (const QString &piece : m_patterns[hour < 12 ? 0 : 1]) {
        // Qt writes "h" as a 12-hour field only beside a designator field: one is added, and its "AM" or
        // "PM" cut off again.
        out += QTime(hour, minute, second).toString(m_twelveHour ? piece + QStringLiteral("AP") : piece);
        if (m_twelveHour) {
            out.chop(2);
        }
    }
    out.replace(QString(spaceMark) + QLatin1Char('0'), QStringLiteral(" "));
    out.remove(spaceMark);
    // Dropped fields (an empty designator, a time zone) must not leave spaces at either end.
    return out.trimmed();
}
