// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/edition.h"
#include "shell/entry.h"

// The whole argument list reaches runProgram, with the three-object edition.
int main(int argc, char **argv)
{
    return runProgram(argc, argv, Edition::threeObjects());
}
