// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/edition.h"
#include "shell/entry.h"

// Only the program path reaches runProgram, with the four-object edition.
int main(int, char **argv)
{
    return runProgram(argv[0], Edition::fourObjects());
}
