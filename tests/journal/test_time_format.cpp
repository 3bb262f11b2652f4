// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/time_format.h"
#include "registry.h"

#include <QTest>

// Patterns as the C library's locales give them (fr_FR "%T", en_US "%r", zh_CN "%p %I…", fi_FI "%H.%M.%S"),
// so no installed locale is needed.
class TimeFormatTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a pattern, the two designators and a twelve-hour pattern for %r, then the
    // time and the text expected.
    void formatsPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("am");
        QTest::addColumn<QString>("pm");
        QTest::addColumn<QString>("twelveHourPattern");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");

        const QString none;
        const QString am = QStringLiteral("AM");
        const QString pm = QStringLiteral("PM");
        const QString morning = QStringLiteral("上午");
        const QString afternoon = QStringLiteral("下午");
        const QString ampm = QStringLiteral("%I:%M:%S %p");

        // %T writes the 24-hour time with zero-padded fields.
        QTest::newRow("French %T") << "%T" << none << none << none << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("French %T, midnight") << "%T" << none << none << none << QTime(0, 0, 0) << "00:00:00";
        QTest::newRow("%H:%M:%S, last second")
            << "%H:%M:%S" << none << none << none << QTime(23, 59, 59) << "23:59:59";
        QTest::newRow("other separator")
            << "%H.%M.%S" << none << none << none << QTime(9, 5, 3) << "09.05.03";
        // Hour 0 is written as 12 in twelve-hour form, with the morning designator.
        QTest::newRow("12-hour, midnight") << ampm << am << pm << none << QTime(0, 0, 0) << "12:00:00 AM";
        QTest::newRow("12-hour, morning") << ampm << am << pm << none << QTime(9, 5, 3) << "09:05:03 AM";
        QTest::newRow("12-hour, 11:59:59") << ampm << am << pm << none << QTime(11, 59, 59) << "11:59:59 AM";
        QTest::newRow("12-hour, noon") << ampm << am << pm << none << QTime(12, 0, 0) << "12:00:00 PM";
        QTest::newRow("12-hour, 12:59:59") << ampm << am << pm << none << QTime(12, 59, 59) << "12:59:59 PM";
        // Hour 13 becomes 01 with the afternoon designator.
        QTest::newRow("12-hour, afternoon") << ampm << am << pm << none << QTime(13, 5, 3) << "01:05:03 PM";
        QTest::newRow("12-hour, last second")
            << ampm << am << pm << none << QTime(23, 59, 59) << "11:59:59 PM";
        QTest::newRow("designator first, afternoon")
            << "%p %I:%M:%S" << morning << afternoon << none << QTime(14, 5, 3) << "下午 02:05:03";
        QTest::newRow("designator first, 00:30")
            << "%p %I:%M:%S" << morning << afternoon << none << QTime(0, 30, 0) << "上午 12:30:00";
        // With no twelve-hour pattern given, %r gives "%I:%M:%S %p": 13:05:03 becomes "01:05:03
        // PM".
        QTest::newRow("%r, default 12-hour pattern")
            << "%r" << am << pm << none << QTime(13, 5, 3) << "01:05:03 PM";
        // With a twelve-hour pattern given, %r expands to it, putting the designator first.
        QTest::newRow("%r, the region's 12-hour pattern")
            << "%r" << morning << afternoon << "%p %I:%M:%S" << QTime(13, 5, 3) << "下午 01:05:03";
        // A twelve-hour pattern that is itself "%r" does not expand again; the default twelve-hour
        // form is used.
        QTest::newRow("%r naming itself") << "%r" << am << pm << "%r" << QTime(13, 5, 3) << "01:05:03 PM";
        QTest::newRow("%l, no leading zero")
            << "%l:%M:%S %p" << am << pm << none << QTime(9, 5, 3) << "9:05:03 AM";
        QTest::newRow("%l, noon") << "%l:%M:%S %p" << am << pm << none << QTime(12, 0, 0) << "12:00:00 PM";
        QTest::newRow("%k, no leading zero")
            << "%k:%M:%S" << none << none << none << QTime(9, 5, 3) << "9:05:03";
        QTest::newRow("%R") << "%R" << none << none << none << QTime(9, 5, 3) << "09:05";
        QTest::newRow("%P, lower case")
            << "%I:%M:%S %P" << am << pm << none << QTime(13, 5, 3) << "01:05:03 pm";
        // "-" drops the zero padding (01 becomes 1) and "^" upper-cases the designator ("pm"
        // becomes "PM").
        QTest::newRow("flags - and ^") << "%-I:%M:%S %^p"
                                       << "am"
                                       << "pm" << none << QTime(13, 5, 3) << "1:05:03 PM";
        // "_" pads with a space instead of a zero, so minute 5 gives " 5".
        QTest::newRow("flag _") << "%H:%_M" << none << none << none << QTime(9, 5, 3) << "09: 5";
        // The O modifier changes nothing here.
        QTest::newRow("modifier O") << "%OH:%OM:%OS" << none << none << none << QTime(9, 5, 3) << "09:05:03";
        // %Z is dropped together with the space beside it, so neither row has a leading or
        // trailing space.
        QTest::newRow("time zone first, dropped")
            << "%Z %I:%M:%S %p" << am << pm << none << QTime(13, 5, 3) << "01:05:03 PM";
        QTest::newRow("time zone last, dropped")
            << "%I:%M:%S %p %Z" << am << pm << none << QTime(13, 5, 3) << "01:05:03 PM";
        // Empty designators make %p give nothing, and the space before it goes too.
        QTest::newRow("empty designators") << ampm << none << none << none << QTime(13, 5, 3) << "01:05:03";
        QTest::newRow("literal text")
            << "%Hh%M'%S\"" << none << none << none << QTime(9, 5, 3) << "09h05'03\"";
        QTest::newRow("literal letters")
            << "%H시 %M분 %S초" << none << none << none << QTime(9, 5, 3) << "09시 05분 03초";
        // "%%" gives one percent sign, and a lone "%" at the end is kept as it is.
        QTest::newRow("percent sign") << "%H%% %" << none << none << none << QTime(9, 5, 3) << "09% %";
        // An empty or blank pattern falls back to 24-hour HH:MM:SS, even when designators are
        // given.
        QTest::newRow("no format: 24-hour fallback")
            << none << am << pm << none << QTime(13, 5, 3) << "13:05:03";
        QTest::newRow("blank format: 24-hour fallback")
            << "  " << am << pm << none << QTime(9, 5, 3) << "09:05:03";
    }

    void formatsPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QString, twelveHourPattern);
        QFETCH(QTime, time);
        QFETCH(QString, expected);

        const TimeFormat format(pattern, am, pm, twelveHourPattern);
        QCOMPARE(format.format(time), expected);
        // The QTime overload and the hour-minute-second overload must give the same text.
        QCOMPARE(format.format(time.hour(), time.minute(), time.second()), expected);
    }

    void defaultIsTwentyFourHours()
    {
        QCOMPARE(TimeFormat().format(QTime(13, 5, 3)), QStringLiteral("13:05:03"));
        QCOMPARE(TimeFormat().format(QTime(0, 0, 0)), QStringLiteral("00:00:00"));
    }

    // The translation the Windows build uses for QLocale's long time format.
    void translatesQtPattern_data()
    {
        QTest::addColumn<QString>("qtPattern");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");

        // The time-zone field "t" is dropped along with its space.
        QTest::newRow("French with time zone") << "HH:mm:ss t" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("24-hour, no leading zero") << "H:mm:ss" << QTime(9, 5, 3) << "9:05:03";
        // In a Qt pattern, "h" is twelve-hour only when AP or ap is present, so 13 stays 13.
        QTest::newRow("h without AP is 24-hour") << "h:mm:ss" << QTime(13, 5, 3) << "13:05:03";
        QTest::newRow("12-hour, AP after") << "h:mm:ss AP" << QTime(13, 5, 3) << "1:05:03 PM";
        // Lower-case "ap" keeps the designators as given, and hour 0 becomes 12.
        QTest::newRow("12-hour, ap, midnight") << "hh:mm:ss ap" << QTime(0, 5, 3) << "12:05:03 am";
        // Upper-case "AP" upper-cases "am" to "AM".
        QTest::newRow("12-hour, AP first") << "AP h:mm:ss" << QTime(9, 5, 3) << "AM 9:05:03";
        QTest::newRow("quoted text") << "HH'h'mm' et 'ss" << QTime(9, 5, 3) << "09h05 et 03";
        // "''" inside quotes gives one quote, and "%" outside quotes is plain text.
        QTest::newRow("quote and percent") << "'l''heure' HH%" << QTime(9, 5, 3) << "l'heure 09%";
    }

    void translatesQtPattern()
    {
        QFETCH(QString, qtPattern);
        QFETCH(QTime, time);
        QFETCH(QString, expected);

        const TimeFormat format
            = TimeFormat::fromQtPattern(qtPattern, QStringLiteral("am"), QStringLiteral("pm"));
        QCOMPARE(format.format(time), expected);
    }

    // Windows' regional time formats, translated into the pattern the Linux side reads from the C library.
    void translatesWindowsPicture_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("am");
        QTest::addColumn<QString>("pm");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");

        const QString none;
        QTest::newRow("French") << "HH:mm:ss" << none << none << "%H:%M:%S" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("24-hour, no leading zero")
            << "H:mm:ss" << none << none << "%-H:%M:%S" << QTime(9, 5, 3) << "9:05:03";
        // "h" becomes "%-I" and "tt" becomes "%p", so 13:05:03 gives "1:05:03 PM".
        QTest::newRow("English (United States), afternoon")
            << "h:mm:ss tt"
            << "AM"
            << "PM"
            << "%-I:%M:%S %p" << QTime(13, 5, 3) << "1:05:03 PM";
        QTest::newRow("English (United States), midnight")
            << "h:mm:ss tt"
            << "AM"
            << "PM"
            << "%-I:%M:%S %p" << QTime(0, 5, 3) << "12:05:03 AM";
        QTest::newRow("12-hour, zeros, noon") << "hh:mm:ss tt"
                                              << "AM"
                                              << "PM"
                                              << "%I:%M:%S %p" << QTime(12, 0, 0) << "12:00:00 PM";
        QTest::newRow("designator first") << "tt h:mm:ss"
                                          << "上午"
                                          << "下午"
                                          << "%p %-I:%M:%S" << QTime(21, 5, 3) << "下午 9:05:03";
        // A single "t" keeps only the first letter of the designator: "AM" gives "A".
        QTest::newRow("one-letter designator") << "h:mm:ss t"
                                               << "AM"
                                               << "PM"
                                               << "%-I:%M:%S %p" << QTime(9, 5, 3) << "9:05:03 A";
        QTest::newRow("unpadded minutes and seconds")
            << "H:m:s" << none << none << "%-H:%-M:%-S" << QTime(9, 5, 3) << "9:5:3";
        // Three repeated letters are read as two, so "HHH" becomes "%H".
        QTest::newRow("three letters are two")
            << "HHH:mmm" << none << none << "%H:%M" << QTime(9, 5, 3) << "09:05";
        QTest::newRow("quoted text") << "HH' h 'mm' min'" << none << none << "%H h %M min" << QTime(9, 5, 3)
                                     << "09 h 05 min";
        QTest::newRow("quoted letters and a quote")
            << "'l''heure : 'HH'h'mm" << none << none << "l'heure : %Hh%M" << QTime(9, 5, 3)
            << "l'heure : 09h05";
        // A literal percent sign is escaped as "%%" so that strftime writes it unchanged.
        QTest::newRow("percent sign") << "HH%mm" << none << none << "%H%%%M" << QTime(9, 5, 3) << "09%05";
        // An empty picture gives an empty pattern, which formats with the 24-hour fallback.
        QTest::newRow("no format: 24-hour fallback") << ""
                                                     << "AM"
                                                     << "PM"
                                                     << "" << QTime(13, 5, 3) << "13:05:03";
    }

    void translatesWindowsPicture()
    {
        QFETCH(QString, picture);
        QFETCH(QString, am);
        QFETCH(QString, pm);
        QFETCH(QString, pattern);
        QFETCH(QTime, time);
        QFETCH(QString, expected);

        // The translated pattern and its formatted result are both checked, so a wrong pattern
        // cannot pass through a lucky result.
        QCOMPARE(strftimeFromWindowsPicture(picture), pattern);
        QCOMPARE(TimeFormat::fromWindowsPicture(picture, am, pm).format(time), expected);
    }
};

REGISTER_TEST(TimeFormatTest);
#include "test_time_format.moc"
