// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_scan.h"

#include <QByteArrayView>
#include <optional>

// A second way to a journal's summary, for journal_reader.cpp: for a file the game wrote and nothing else
// touched, every line in one of its usual forms and in the order the game writes them. The lines are found
// first, many bytes at a time, and then read each on its own, so that no line waits for the one before it
// to be understood. Any other file, and any file where it finds something amiss, is left to
// JournalScan::scan(), which says what it is; where both read a file, they read the same.
namespace JournalQuickScan {

// The instructions it reads with: the widest the processor has (AVX-512 where there is), or SSE2 only.
enum class Lanes { Widest, Sse2 };

// What JournalScan::scan(text, Keep::Summary) gives, or nothing if the text is not such a journal, or the
// build has no SSE2.
std::optional<JournalScan::Result> summary(QByteArrayView text, Lanes lanes = Lanes::Widest);

} // namespace JournalQuickScan
