// SPDX-License-Identifier: GPL-3.0-or-later
#include "support.h"

#include "soak_script.h"

#include "game/edition.h"
#include "platform/guard.h"
#include "shell/form1.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace bench {

// Builds its own argument list so that QApplication always starts on the offscreen platform,
// whatever the environment sets. Members initialise in declaration order, so m_arguments and
// m_argumentCount exist before m_application. QApplication keeps references to argc and argv, so
// they must live as long as it does. Only argv[1] is checked for "--quick"; any other argument is
// ignored.
OffscreenApplication::OffscreenApplication(int argc, char **argv)
    : m_arguments { argv[0], const_cast<char *>("-platform"), const_cast<char *>("offscreen") }
    , m_argumentCount(int(m_arguments.size()))
    , m_application(m_argumentCount, m_arguments.data())
    , m_quick(argc > 1 && std::strcmp(argv[1], "--quick") == 0)
{ }

namespace {
// Starts true and is cleared by any reportRatio or reportBound that misses its target. Nothing
// sets it back, and allMet reads it at the end.
bool g_allMet = true;

// Little-endian, as the bitmap headers below need.
void put16(QByteArray &bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void put32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// One Markdown table row, flushed at once so rows already printed come out even if the run later
// ends in qFatal.
void printRow(const QString &name, const QString &ours, const QString &baseline, const QString &ratio,
    const QString &target, const QString &verdict)
{
    std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(name), qPrintable(ours), qPrintable(baseline),
        qPrintable(ratio), qPrintable(target), qPrintable(verdict));
    std::fflush(stdout);
}

// Numbers in the C form whatever locale QApplication installed ("1.05", never "1,05").
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Decimals shrink as the value grows: 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives
// "1.23".
QString withUnit(double value, const QString &unit)
{
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return number(value, decimals) + QLatin1Char(' ') + unit;
}
} // namespace

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Takes the samples by value, so sorting leaves the caller's vector untouched. For {3,1,2} the
// middle of 1,2,3 is 2. For {4,1,3,2}, mid is 2 and the result is (2+3)/2 = 2.5. An empty list
// gives 0.
double median(std::vector<double> samples)
{
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

double timeMs(const std::function<void()> &body)
{
    const double start = nowMs();
    body();
    return nowMs() - start;
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The colon keeps one field name from matching another that merely starts with it. For "VmRSS:
    // 12345 kB", the text after the prefix trims to "12345 kB", and its first word gives 12345. A
    // missing file or field gives -1.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Bytes in allocated arena chunks plus bytes in blocks malloc mapped on its own.
    return qint64(info.uordblks + info.hblkhd);
}

qint64 blockBytes(const void *block)
{
    // What malloc took for the block: its usable size and the size word before it.
    return block ? qint64(malloc_usable_size(const_cast<void *>(block))) + qint64(sizeof(size_t)) : 0;
}

// Records the line count and both capacities, for journalFootprint to subtract later.
JournalMark markJournal(const Journal &journal)
{
    return { journal.lines().size(), journal.lines().capacity(), journal.fileBytes().capacity() };
}

qint64 journalFootprint(const Journal &journal, const JournalMark &mark)
{
    const QStringList &lines = journal.lines();
    // Slots the list gained since the mark, each sizeof(QString), plus the growth of the file
    // bytes' capacity. Only lines from mark.lines on are counted one by one.
    qint64 bytes = qint64(lines.capacity() - mark.listCapacity) * qint64(sizeof(QString))
        + qint64(journal.fileBytes().capacity() - mark.byteCapacity);
    for (qsizetype i = mark.lines; i < lines.size(); ++i) {
        // Each line is a block of its own; reading its pointer neither copies nor detaches it.
        bytes += blockBytes(const_cast<QString &>(lines[i]).data_ptr().d_ptr());
    }
    return bytes;
}

QStringList journalLines(int seed, int lineCount)
{
    QStringList lines;
    // Starts between 08:00 and 16:00. Seed 1 starts at 28800 + 97 seconds, which is 08:01:37.
    int clock = 8 * 3600 + seed * 97 % (8 * 3600);
    const auto event = [&](QStringView text) {
        // Each event moves the clock on by 3 to 13 seconds, since the remainder runs from 0 to 10.
        clock += 3 + (seed + lines.size()) % 11;
        lines << QStringLiteral("%1:%2:%3 - ")
                     .arg(clock / 3600, 2, 10, QLatin1Char('0'))
                     .arg(clock / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(clock % 60, 2, 10, QLatin1Char('0'))
                + text.toString();
    };
    event(JournalEvent::Start);
    // Games go on while more than 8 lines remain. Each game adds a new-game line (but not the
    // first), 0 to 2 helps, 0 to 2 checks with a wrong verdict each, and a check with the right
    // verdict.
    for (int game = 0; lines.size() < lineCount - 8; ++game) {
        if (game > 0) {
            event(JournalEvent::NewGame);
        }
        for (int help = 0; help < (game + seed) % 3; ++help) {
            event(JournalEvent::Help);
        }
        for (int miss = 0; miss < (game * 7 + seed) % 3; ++miss) {
            event(JournalEvent::Check);
            lines << ((game + miss) % 2 ? VerdictLine::Incorrect : VerdictLine::CorrectIncomplete).toString();
        }
        event(JournalEvent::Check);
        lines << VerdictLine::Correct.toString();
    }
    // Pads with help until four lines remain, for the closing final check, check, empty verdict
    // and end.
    while (lines.size() < lineCount - 4) {
        event(JournalEvent::Help);
    }
    event(JournalEvent::FinalCheck);
    event(JournalEvent::Check);
    lines << VerdictLine::Empty.toString();
    event(JournalEvent::End);
    return lines;
}

void writeBitmap(const QString &path, QSize size)
{
    // Rows are padded to a multiple of 4 bytes. A width of 10 gives 30 bytes, which pads to 32.
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = quint32(stride) * quint32(size.height());
    QByteArray bytes;
    bytes.reserve(54 + qsizetype(pixelBytes));
    bytes.append("BM", 2);
    // File size: a 14-byte file header and a 40-byte info header, then the pixels.
    put32(bytes, 54 + pixelBytes);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, quint32(size.width()));
    // A positive height marks the rows as stored bottom-up.
    put32(bytes, quint32(size.height()));
    put16(bytes, 1);
    put16(bytes, 24);
    put32(bytes, 0);
    put32(bytes, pixelBytes);
    // Horizontal and vertical resolution, in pixels per metre.
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    QByteArray row(stride, '\0');
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Blue, green, red, in that order. Each value keeps its low 8 bits, and the padding
            // bytes stay zero.
            row[3 * x] = char(x * 7 + y);
            row[3 * x + 1] = char(y * 5);
            row[3 * x + 2] = char((x ^ y) * 3);
        }
        bytes.append(row);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

void writeGreyScan(const QString &path, QSize size)
{
    const int stride = (size.width() + 3) / 4 * 4;
    QByteArray head;
    head.append("BM", 2);
    // The 1024 bytes are a palette of 256 four-byte entries.
    put32(head, quint32(54 + 1024 + qint64(stride) * size.height()));
    put32(head, 0);
    put32(head, 54 + 1024);
    put32(head, 40);
    put32(head, quint32(size.width()));
    put32(head, quint32(size.height()));
    put16(head, 1);
    put16(head, 8);
    // Compression, image size, both resolutions, colours used and important colours, all zero;
    // zero colours used means the full 256.
    for (int i = 0; i < 6; ++i) {
        put32(head, 0);
    }
    for (int i = 0; i < 256; ++i) {
        // Blue, green and red all equal i, so index i is grey level i.
        put32(head, quint32(i * 0x010101));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    QByteArray row(stride, '\0');
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Blocks of 40 by 60 pixels alternate between 255 and 55. Rows go out one at a time,
            // so the whole picture is never held.
            row[x] = char(255 - ((x / 40 + y / 60) % 2) * 200); // black text on white paper, roughly
        }
        if (file.write(row) != row.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
    }
}

std::unique_ptr<TForm1> makeForm(
    const QString &folder, const QString &base, QSize screen, const Edition &edition)
{
    // A benchmark must not wait on an error box: a failure ends it.
    setErrorReporter([](const QString &message) { qFatal("unexpected error box: %s", qPrintable(message)); });
    FormOptions options;
    options.edition = edition;
    options.screenSize = screen;
    // A fixed seed makes every run deal the same pictures.
    options.random = std::make_shared<soak::SeededRandom>(20240611);
    options.picturesFolder = folder;
    options.profiles = std::make_shared<ProfileStore>(base);
    auto form = std::make_unique<TForm1>(std::move(options));
    form->showOnScreen(QRect(QPoint(0, 0), screen), false);
    settle();
    return form;
}

void settle()
{
    // Posted events are delivered first, then whatever is waiting in the queue is processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void untilPainted()
{
    // Three rounds, because handling one round can post more work, such as a layout or scene
    // change, that the next round then runs.
    for (int i = 0; i < 3; ++i) {
        settle();
    }
}

TickingWindow::TickingWindow()
{
    // Sixteen milliseconds is about 60 frames a second. update only schedules a paint, so requests
    // made while the thread is busy merge into one.
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_timer.start();
}

void TickingWindow::restart()
{
    // The gaps are measured from here on, so the first paint after restart counts from this
    // moment.
    m_last = 0;
    m_longest = 0;
    m_clock.start();
}

void TickingWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Colours alternate so that each frame differs from the one before it.
    painter.fillRect(rect(), (m_frames++ % 2) ? Qt::darkCyan : Qt::darkBlue);
    const double now = m_clock.nsecsElapsed() / 1e6;
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
}

void printHeader()
{
    printRow(QStringLiteral("Figure"), QStringLiteral("Ours"), QStringLiteral("Baseline"),
        QStringLiteral("Ratio"), QStringLiteral("Target"), QStringLiteral("Met"));
    std::printf("|---|---|---|---|---|---|\n");
}

void reportRatio(const QString &name, double ours, double baseline, const QString &unit, double target)
{
    // A zero baseline yields a ratio of 0, which counts as met. For example, 11.5 ms against 10 ms
    // gives 1.15, which meets a target of 1.15.
    const double ratio = baseline > 0 ? ours / baseline : 0;
    const bool met = ratio <= target;
    g_allMet = g_allMet && met;
    printRow(name, withUnit(ours, unit), withUnit(baseline, unit), number(ratio, 2) + QStringLiteral(" ×"),
        QStringLiteral("≤ ") + number(target, 2) + QStringLiteral(" ×"),
        met ? QStringLiteral("yes") : QStringLiteral("**no**"));
}

void reportBound(const QString &name, double value, const QString &unit, double bound)
{
    // Strictly below the bound, unlike reportRatio, which accepts a ratio equal to its target.
    const bool met = value < bound;
    g_allMet = g_allMet && met;
    printRow(name, withUnit(value, unit), QStringLiteral("—"), QStringLiteral("—"),
        QStringLiteral("< ") + withUnit(bound, unit), met ? QStringLiteral("yes") : QStringLiteral("**no**"));
}

void reportInfo(const QString &name, const QString &text)
{
    printRow(name, text, QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"));
}

bool allMet()
{
    return g_allMet;
}

} // namespace bench
