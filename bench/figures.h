// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The figures of classer_bench, one function each; `rounds` is how many timed runs give each median.

void startupFigure(int rounds);
void dealFigure(int rounds);
void paintFigure(int rounds);
void peakMemoryFigure(int rounds);
void growthFigure();
void folderFigure(int rounds);
void saveFigure(int rounds);

// The child processes of the peak memory figure: each prints its VmHWM in kB.
int peakOfProgram(const char *folder, int deals);
