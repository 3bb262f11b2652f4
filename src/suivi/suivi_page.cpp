// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/suivi_page.h"

QString counted(int n, const QString &one, const QString &many)
{
    // With many "%1 séances", 3 gives "3 séances"; 0 takes `many` too.
    return n == 1 ? one : many.arg(n);
}
