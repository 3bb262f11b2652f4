// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/learner_choice.h"

#include "classroom/game_folder.h"
#include "classroom/pictograms.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>

// The text of the first combo entry. It stands for every learner at once, and load always adds it
// before the learners.
const QString LearnerChoice::allLearnersText = QStringLiteral("Tous les élèves");

namespace {
// The entries: "Tous les élèves" first, then each learner at its index plus one.
constexpr int allLearnersEntry = 0;
} // namespace

LearnerChoice::LearnerChoice(QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
{
    auto *caption = new QLabel(QStringLiteral("Élè&ve :"), this);
    caption->setBuddy(m_combo);
    m_combo->setObjectName(QStringLiteral("learnerCombo"));
    m_combo->setPlaceholderText(QStringLiteral("Autre dossier"));
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setAccessibleName(QStringLiteral("Élève"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(caption);
    layout->addWidget(m_combo);
    layout->addStretch(1);
    // activated fires only on a choice made by the user, not on setCurrentIndex. So load and
    // showSource never announce a source; only the user's pick emits sourceChosen.
    connect(m_combo, &QComboBox::activated, this, [this] { emit sourceChosen(chosen()); });
    // Stays hidden until load finds at least one learner.
    setVisible(false);
}

void LearnerChoice::load(const QString &classerFolder)
{
    // Taken before the list is rebuilt, so that showSource can find the same learner at its new
    // index, or fall back to blank if that learner is gone.
    const SessionSource shown = chosen();
    m_classerFolder = classerFolder;
    m_learners.clear();
    if (!classerFolder.isEmpty()) {
        LearnerStore store(classerFolder);
        store.load(); // an unreadable list is the learners page's to report, which then changes nothing
        m_learners = store.learners();
    }
    // Keeps the combo's signals silent while it is emptied and refilled, since both change its
    // current index.
    const QSignalBlocker quiet(m_combo);
    m_combo->clear();
    m_combo->addItem(allLearnersText);
    const int side = m_combo->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_combo);
    for (const Learner &learner : std::as_const(m_learners)) {
        m_combo->addItem(Pictograms::icon(learner.pictogram, side), learner.name);
    }
    // With no learners the combo would list only "Tous les élèves", so the whole choice is hidden
    // instead.
    setVisible(!m_learners.isEmpty());
    showSource(shown);
}

SessionSource LearnerChoice::chosen() const
{
    // The index is -1 while the placeholder shows.
    const int entry = m_combo->currentIndex();
    if (entry == allLearnersEntry) {
        return allLearners();
    }
    // Entry n stands for learner n - 1: entry 3 is m_learners.at(2). An index past the list falls
    // through to the blank case.
    if (entry > allLearnersEntry && entry - 1 < m_learners.size()) {
        return SessionSource::learner(m_classerFolder, m_learners.at(entry - 1));
    }
    // Blank entry: a Folder source with an empty path.
    return SessionSource::folder({});
}

SessionSource LearnerChoice::allLearners() const
{
    return SessionSource::allLearners(m_classerFolder, m_learners);
}

SessionSource LearnerChoice::forFolder(const QString &profileFolder) const
{
    const LearnerStore store(m_classerFolder);
    // Both sides are cleaned, so a trailing slash or a "." segment does not stop a match. The
    // first learner whose profile folder matches wins.
    const QString wanted = QDir::cleanPath(profileFolder);
    for (const Learner &learner : m_learners) {
        if (QDir::cleanPath(GameFolder(store.folderPath(learner)).profiles()) == wanted) {
            return SessionSource::learner(m_classerFolder, learner);
        }
    }
    return SessionSource::folder(profileFolder);
}

void LearnerChoice::showSource(const SessionSource &source)
{
    const QSignalBlocker quiet(m_combo);
    int entry = -1;
    // An AllLearners source with no learners leaves the combo blank.
    if (source.kind == SessionSource::Kind::AllLearners && !m_learners.isEmpty()) {
        entry = allLearnersEntry;
    } else if (source.kind == SessionSource::Kind::Learner) {
        for (qsizetype i = 0; i < m_learners.size(); ++i) {
            // Reads the first of source.learners, so a Learner source must carry at least one. If
            // folders repeat, the last matching entry is kept.
            if (m_learners.at(i).folder == source.learners.constFirst().folder) {
                entry = int(i) + 1;
            }
        }
    }
    // An index of -1 clears the selection and shows the "Autre dossier" placeholder.
    m_combo->setCurrentIndex(entry);
}
