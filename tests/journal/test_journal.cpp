// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"
#include "registry.h"

#include <QTest>
#include <clocale>

// Registers TimeFormat with Qt's metatype system so that it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(TimeFormat)

namespace {

// The French format is the 24-hour "%T" with empty designators. designatorFirst puts the
// designator before a 12-hour clock, so 14:05:03 is written "下午 02:05:03".
const TimeFormat french(QStringLiteral("%T"), QString(), QString());
const TimeFormat designatorFirst(
    QStringLiteral("%p %I:%M:%S"), QStringLiteral("上午"), QStringLiteral("下午"));

// Every call returns the same time, so expected lines can be written out in full.
Journal::Clock fixedClock(QTime time)
{
    return [time] { return time; };
}

// Sets the locale environment for the lifetime of the object, then puts the process back as it was.
class LocaleEnvironment
{
public:
    // Records for each variable whether it was set and its value before forcing LC_ALL. This lets
    // the destructor unset the variables that were unset instead of setting them to empty.
    explicit LocaleEnvironment(const QByteArray &lcAll)
    {
        for (const char *name : names) {
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        }
        qputenv("LC_ALL", lcAll);
    }
    ~LocaleEnvironment()
    {
        for (int i = 0; i < int(std::size(names)); ++i) {
            if (m_saved.at(i)) {
                qputenv(names[i], *m_saved.at(i));
            } else {
                qunsetenv(names[i]);
            }
        }
        // Re-reads LC_TIME from the restored environment, so the C library's time locale matches
        // the process again for the tests that follow.
        std::setlocale(LC_TIME, "");
    }

private:
    static constexpr const char *names[] = { "LC_ALL", "LC_TIME", "LANG" };
    QList<std::optional<QByteArray>> m_saved;
};

} // namespace

class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    // Event rows go through AddEvent, which adds "time - " before the text. The other rows go
    // through AddLine, which keeps the text exactly, including leading, inner and trailing spaces.
    void lineForms_data()
    {
        QTest::addColumn<bool>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TimeFormat>("format");
        QTest::addColumn<QString>("expected");

        QTest::newRow("event, French time")
            << true << JournalEvent::Start.toString() << french << QStringLiteral("09:05:03 - Début");
        QTest::newRow("event ending with a space") << true << JournalEvent::Check.toString() << french
                                                   << QStringLiteral("09:05:03 - Vérification : ");
        QTest::newRow("event, designator first") << true << JournalEvent::Help.toString() << designatorFirst
                                                 << QStringLiteral("上午 09:05:03 - Aide");
        QTest::newRow("verdict line") << false << VerdictLine::CorrectIncomplete.toString() << french
                                      << QStringLiteral("    correct incomplet");
        QTest::newRow("any line, verbatim")
            << false << QStringLiteral(" a - b ") << french << QStringLiteral(" a - b ");
    }

    void lineForms()
    {
        QFETCH(bool, event);
        QFETCH(QString, text);
        QFETCH(TimeFormat, format);
        QFETCH(QString, expected);

        Journal journal(fixedClock(QTime(9, 5, 3)), format);
        if (event) {
            journal.AddEvent(text);
        } else {
            journal.AddLine(text);
        }
        QCOMPARE(journal.lines(), QStringList { expected });
    }

    void clearJournalEmptiesIt()
    {
        Journal journal(fixedClock(QTime(9, 0, 1)), french);
        journal.AddEvent(JournalEvent::NewGame);
        journal.AddLine(VerdictLine::Empty);
        // Clearing empties both the line list and the file bytes. The adds that follow start a new
        // journal with no leftover lines.
        journal.ClearJournal();
        QVERIFY(journal.lines().isEmpty());
        QVERIFY(journal.fileBytes().isEmpty());

        journal.AddEvent(JournalEvent::Start);
        journal.AddLine(VerdictLine::Correct);
        QCOMPARE(journal.lines(), (QStringList { "09:00:01 - Début", "    correct" }));
        // The file form is Windows-1252 with CRLF after every line, so é is the single byte 0xE9.
        // The literal is split so that the hex escape does not swallow the "b" that follows it.
        QCOMPARE(journal.fileBytes(),
            QByteArray("09:00:01 - D\xE9"
                       "but\r\n    correct\r\n"));
    }

    // A new format applies to the lines that follow; the lines already written stay as they are.
    void newFormatAppliesToLaterLines()
    {
        Journal journal(fixedClock(QTime(14, 5, 3)), french);
        journal.AddEvent(JournalEvent::Help);
        journal.setTimeFormat(designatorFirst);
        journal.AddEvent(JournalEvent::Help);
        QCOMPARE(journal.lines(), (QStringList { "14:05:03 - Aide", "下午 02:05:03 - Aide" }));
    }

    // The C locale, present everywhere, has the 24-hour "%H:%M:%S".
    void reloadReadsProcessLocale()
    {
        // Starting from designatorFirst makes any change visible: without the reload, 13:05:03
        // would come out with a designator and an hour of 01.
        Journal journal(fixedClock(QTime(13, 5, 3)), designatorFirst);
        {
            // The scope closes before AddEvent, so the 24-hour format read under LC_ALL=C must
            // remain after the environment is restored.
            const LocaleEnvironment environment("C");
            journal.reloadRegionalSettings();
        }
        journal.AddEvent(JournalEvent::End);
        QCOMPARE(journal.lines(), QStringList { "13:05:03 - Fin" });
    }
};

REGISTER_TEST(JournalTest);
#include "test_journal.moc"
