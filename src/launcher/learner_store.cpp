// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/learner_store.h"

#include "launcher/pictograms.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
const QString folderPrefix = QStringLiteral("eleve-");

// Only names this store makes are taken from the file, so an edited file cannot point a learner elsewhere.
bool isLearnerFolderName(const QString &folder)
{
    // A folder name is "eleve-" followed by 1 to 999999 with no leading zero. For example,
    // "eleve-7" matches, while "eleve-07", "eleve-0" and "../x" do not.
    static const QRegularExpression pattern(QStringLiteral("^eleve-[1-9][0-9]{0,5}$"));
    return pattern.match(folder).hasMatch();
}
} // namespace

LearnerStore::LearnerStore(QString classerFolder)
    : m_folder(std::move(classerFolder))
{ }

QString LearnerStore::listPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("eleves.json"));
}

QString LearnerStore::sharedImages() const
{
    return QDir(m_folder).filePath(QStringLiteral("images"));
}

QString LearnerStore::folderPath(const Learner &learner) const
{
    return QDir(m_folder).filePath(learner.folder);
}

QString LearnerStore::cleanName(const QString &name)
{
    // simplified() trims both ends and turns each run of whitespace into one space, so "  Léa
    // Marie " becomes "Léa Marie".
    return name.simplified();
}

bool LearnerStore::load(QString *error)
{
    // The list is cleared first, so after any failure below the store holds no learner.
    m_learners.clear();
    QFile file(listPath());
    // A missing file is not an error; it means no learner has been added yet.
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("« %1 » n'a pas pu être lu : %2").arg(listPath(), file.errorString());
        }
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error) {
            *error = QStringLiteral("« %1 » n'est pas une liste d'élèves lisible : %2")
                         .arg(listPath(), parseError.errorString());
        }
        return false;
    }
    // A document that is not an object, or has no "learners" array, loads as an empty list with
    // success. Entries with a folder name the pattern rejects are skipped, and any beyond maximum
    // are dropped without a note.
    for (const QJsonValue &value : document.object().value(QStringLiteral("learners")).toArray()) {
        const QJsonObject entry = value.toObject();
        Learner learner { entry.value(QStringLiteral("folder")).toString(),
            cleanName(entry.value(QStringLiteral("name")).toString()),
            entry.value(QStringLiteral("pictogram")).toString() };
        if (isLearnerFolderName(learner.folder) && m_learners.size() < maximum) {
            m_learners << learner;
        }
    }
    return true;
}

bool LearnerStore::save(const QList<Learner> &learners, QString *error) const
{
    QJsonArray list;
    for (const Learner &learner : learners) {
        list.append(QJsonObject { { QStringLiteral("folder"), learner.folder },
            { QStringLiteral("name"), learner.name }, { QStringLiteral("pictogram"), learner.pictogram } });
    }
    // QSaveFile writes to a temporary file and replaces eleves.json only on commit, so a failed
    // write leaves the previous list whole.
    QSaveFile file(listPath());
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject { { QStringLiteral("learners"), list } }).toJson()) < 0
        || !file.commit()) {
        *error = QStringLiteral("« %1 » n'a pas pu être enregistré : %2").arg(listPath(), file.errorString());
        return false;
    }
    return true;
}

QString LearnerStore::checkEntry(const QString &name, const QString &pictogram) const
{
    // The name is expected to be cleaned already, so a name made only of spaces arrives here
    // empty.
    if (name.isEmpty()) {
        return QStringLiteral("Le prénom est vide.");
    }
    // The length is counted in QString units, so a character outside the basic plane counts as
    // two.
    if (name.size() > longestName) {
        return QStringLiteral("Le prénom est trop long (%1 caractères au plus).").arg(longestName);
    }
    if (!Pictograms::names().contains(pictogram)) {
        return QStringLiteral("Choisissez un pictogramme.");
    }
    return {};
}

bool LearnerStore::prepareFolder(const Learner &learner, QString *error) const
{
    const QDir folder(folderPath(learner));
    // mkpath also makes the learner's own folder, and it succeeds when everything already exists.
    if (!folder.mkpath(QStringLiteral("personnalisation/profil"))) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »")
                     .arg(folder.filePath(QStringLiteral("personnalisation/profil")));
        return false;
    }
    const QString images = folder.filePath(QStringLiteral("images"));
    // Relative, so the whole of ~/Classer can be moved or copied to another machine.
    if (!QFileInfo(images).isSymLink() && !QFileInfo::exists(images)
        && !QFile::link(QStringLiteral("../images"), images)) {
        *error = QStringLiteral("impossible de créer le lien « %1 » vers « %2 »").arg(images, sharedImages());
        return false;
    }
    return true;
}

QString LearnerStore::add(const QString &name, const QString &pictogram)
{
    const QString clean = cleanName(name);
    if (const QString problem = checkEntry(clean, pictogram); !problem.isEmpty()) {
        return problem;
    }
    // The limit is checked before any folder is made, so a full store creates nothing on disk.
    if (m_learners.size() >= maximum) {
        return QStringLiteral("Il y a déjà %1 élèves, le plus grand nombre possible.").arg(maximum);
    }
    if (!QDir().mkpath(m_folder)) {
        return QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(m_folder);
    }
    // The first free number; mkdir fails on a name taken meanwhile, so no folder is ever shared.
    const QDir classer(m_folder);
    Learner learner { {}, clean, pictogram };
    // Numbers are tried from 1 upward, skipping any used in the list or on disk. For example, with
    // eleve-1 listed and eleve-2 on disk, the new learner gets eleve-3. The loop ends once a mkdir
    // succeeds.
    for (int n = 1; learner.folder.isEmpty(); ++n) {
        const QString folder = folderPrefix + QString::number(n);
        const bool listed = std::any_of(
            m_learners.begin(), m_learners.end(), [&](const Learner &l) { return l.folder == folder; });
        if (listed || classer.exists(folder)) {
            continue;
        }
        if (!classer.mkdir(folder)) {
            return QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(classer.filePath(folder));
        }
        learner.folder = folder;
    }
    QString problem;
    QList<Learner> learners = m_learners;
    learners << learner;
    // The list is saved only once the folder is ready. m_learners changes only after both steps
    // succeed, so a failure leaves the store as it was.
    if (!prepareFolder(learner, &problem) || !save(learners, &problem)) {
        // Only what was just made, still empty, is taken away again.
        QDir(folderPath(learner)).removeRecursively();
        return problem;
    }
    m_learners = learners;
    return {};
}

QString LearnerStore::change(int index, const QString &name, const QString &pictogram)
{
    const QString clean = cleanName(name);
    if (const QString problem = checkEntry(clean, pictogram); !problem.isEmpty()) {
        return problem;
    }
    // index must be a valid position. The edit is made on a copy, so m_learners stays unchanged
    // when saving fails.
    QList<Learner> learners = m_learners;
    learners[index].name = clean;
    learners[index].pictogram = pictogram;
    QString problem;
    if (!save(learners, &problem)) {
        return problem;
    }
    m_learners = learners;
    return {};
}

QString LearnerStore::remove(int index)
{
    // The shorter list is saved before the folder is touched. If the folder then cannot go to the
    // trash, the old list is saved back so the file and the store agree again.
    QList<Learner> learners = m_learners;
    learners.removeAt(index);
    QString problem;
    if (!save(learners, &problem)) {
        return problem;
    }
    const QString folder = folderPath(m_learners.at(index));
    // A folder that no longer exists is not an error; the learner is simply dropped from the list.
    if (QFileInfo::exists(folder) && !moveToTrash(folder)) {
        save(m_learners, &problem);
        return QStringLiteral("Le dossier « %1 » n'a pas pu être mis à la corbeille : rien n'a changé.")
            .arg(folder);
    }
    m_learners = learners;
    return {};
}
