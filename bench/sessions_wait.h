// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The follow-up window's benchmarks wait for the sessions page, which reads beside the window's thread.

#include "suivi/sessions/sessions_page.h"

#include <QEventLoop>

namespace bench {

// Returns once the page shows the sessions it is reading; at once if it reads none.
inline void waitUntilRead(SessionsPage *page)
{
    if (page->isReading()) {
        QEventLoop loop;
        QObject::connect(page, &SessionsPage::sessionsShown, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace bench
