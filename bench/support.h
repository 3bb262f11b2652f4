// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every benchmark shares: timing with medians, memory figures, test pictures and the printed table.

#include "journal/journal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TForm1;
struct Edition;

namespace bench {

// A benchmark program's application on the offscreen platform, whatever the environment names, and its one
// option: "--quick", for fewer rounds.
class OffscreenApplication
{
public:
    OffscreenApplication(int argc, char **argv);
    bool quick() const { return m_quick; }

private:
    std::vector<char *> m_arguments;
    int m_argumentCount;
    QApplication m_application;
    bool m_quick;
};

double nowMs(); // the steady clock
double median(std::vector<double> samples);
// Times `body` once, in milliseconds.
double timeMs(const std::function<void()> &body);

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
qint64 statusKb(const char *field);
// Bytes malloc has handed out and not taken back (mallinfo2): steadier than the resident size.
qint64 heapInUse();
// The bytes malloc took for a block it handed out (0 for none).
qint64 blockBytes(const void *block);
// Where a journal stood, to measure what it grew by since.
struct JournalMark
{
    qsizetype lines = 0;
    qsizetype listCapacity = 0;
    qsizetype byteCapacity = 0;
};
JournalMark markJournal(const Journal &journal);
// What the journal's lines added since the mark hold in the heap: each line's block, the slots the list
// grew by, and the growth of its file bytes.
qint64 journalFootprint(const Journal &journal, const JournalMark &mark);

// A session as the game writes it, lineCount lines: games of one to three checks, some help, one line every
// few seconds; seeds give different times and figures.
QStringList journalLines(int seed, int lineCount);

// Writes a 24-bit bottom-up Windows bitmap with a colourful pattern.
void writeBitmap(const QString &path, QSize size);
// Writes an 8-bit grey bottom-up Windows bitmap, as a scanner makes one, row by row.
void writeGreyScan(const QString &path, QSize size);

// A main window as the program makes it, on a screen of the given size, dealing from `folder` with a
// fixed-seed generator and saving its profiles under `base`; shown, its first paint done.
std::unique_ptr<TForm1> makeForm(
    const QString &folder, const QString &base, QSize screen, const Edition &edition);
// Lets pending events (paints) run.
void settle();
// Until a window has laid out and painted what changed, a chart's queued scene changes included.
void untilPainted();

// A window that asks to be painted every 16 ms and notes the longest wait between two paints: how long the
// window's thread was kept from painting.
class TickingWindow : public QWidget
{
public:
    TickingWindow();
    void restart();
    double longestGapMs() const { return m_longest; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
    int m_frames = 0;
};

// The table every figure goes to: one Markdown row each.
void printHeader();
// A figure with its baseline; lower is better, `target` bounds the ratio.
void reportRatio(const QString &name, double ours, double baseline, const QString &unit, double target);
// A figure against an absolute bound.
void reportBound(const QString &name, double value, const QString &unit, double bound);
// A figure with no target, for explaining the others.
void reportInfo(const QString &name, const QString &text);
// Whether every figure so far met its target.
bool allMet();

} // namespace bench
