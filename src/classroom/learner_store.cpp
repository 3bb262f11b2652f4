// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/learner_store.h"

#include "classroom/game_folder.h"
#include "classroom/pictograms.h"
#include "classroom/regular_file.h"
#include "platform/file_system.h"
#include "platform/folder_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
const QString folderPrefix = QStringLiteral("eleve-");
// Where a learner's images lead, from their folder.
const QString sharedFromLearner = QStringLiteral("../images");

// Only names this store makes are taken from the file, so an edited file cannot point a learner elsewhere.
bool isLearnerFolderName(const QString &folder)
{
    // The name must be "eleve-" and a number from 1 to 999999 with no leading zero, so it holds no
    // separator or "..", and folderPath always stays a direct child of the Classer folder:
    // "eleve-12" passes, while "eleve-012", "eleve-0" and "../eleve-1" are dropped.
    static const QRegularExpression pattern(QStringLiteral("^eleve-[1-9][0-9]{0,5}$"));
    return pattern.match(folder).hasMatch();
}
// Qt's parser explains itself in English: the learners page and the launcher say it in French.
QString parseProblem(const QJsonParseError &error)
{
    QString what;
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
        what = QStringLiteral("un objet n'est pas fermé");
        break;
    case QJsonParseError::MissingNameSeparator:
        what = QStringLiteral("il manque un deux-points après un nom");
        break;
    case QJsonParseError::UnterminatedArray:
        what = QStringLiteral("une liste n'est pas fermée");
        break;
    case QJsonParseError::MissingValueSeparator:
        what = QStringLiteral("il manque une virgule entre deux valeurs");
        break;
    case QJsonParseError::IllegalValue:
        what = QStringLiteral("une valeur est illisible");
        break;
    case QJsonParseError::TerminationByNumber:
        what = QStringLiteral("le texte s'arrête sur un nombre");
        break;
    case QJsonParseError::IllegalNumber:
        what = QStringLiteral("un nombre est illisible");
        break;
    case QJsonParseError::IllegalEscapeSequence:
        what = QStringLiteral("un caractère échappé est illisible");
        break;
    case QJsonParseError::IllegalUTF8String:
        what = QStringLiteral("un texte n'est pas en UTF-8");
        break;
    case QJsonParseError::UnterminatedString:
        what = QStringLiteral("un texte n'est pas fermé par un guillemet");
        break;
    case QJsonParseError::MissingObject:
        what = QStringLiteral("le texte n'est pas un objet");
        break;
    case QJsonParseError::DeepNesting:
        what = QStringLiteral("le texte est imbriqué trop profondément");
        break;
    case QJsonParseError::DocumentTooLarge:
        what = QStringLiteral("le texte est trop gros");
        break;
    case QJsonParseError::GarbageAtEnd:
        what = QStringLiteral("du texte suit la fin de la liste");
        break;
    default:
        what = QStringLiteral("le texte est illisible");
        break;
    }
    // The offset is the byte where Qt's parser stopped, so a missing comma might read "il manque
    // une virgule entre deux valeurs (octet 57)".
    return QStringLiteral("%1 (octet %2)").arg(what).arg(error.offset);
}
} // namespace

// With no file system given, the machine's own is used; only save writes through it.
LearnerStore::LearnerStore(QString classerFolder, std::shared_ptr<FileSystem> files)
    : m_folder(std::move(classerFolder))
    , m_files(files ? std::move(files) : FileSystem::real())
{ }

QString LearnerStore::folderIn(const QString &home)
{
    return QDir(home).filePath(QStringLiteral("Classer"));
}

QString LearnerStore::listPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("eleves.json"));
}

QString LearnerStore::sharedImages() const
{
    return GameFolder(m_folder).images();
}

QString LearnerStore::folderPath(const Learner &learner) const
{
    return QDir(m_folder).filePath(learner.folder);
}

QString LearnerStore::cleanName(const QString &name)
{
    return name.simplified();
}

// The list is emptied before reading, so a list that fails to load leaves no learners, and its
// problem, kept in m_loadProblem, makes refusal block add, change and remove instead of
// overwriting a file that could not be read.
bool LearnerStore::load(QString *error)
{
    m_learners.clear();
    m_loadProblem = readList();
    if (error) {
        *error = m_loadProblem;
    }
    return m_loadProblem.isEmpty();
}

QString LearnerStore::readList()
{
    // A missing list is not a problem: the class simply has no learners yet.
    if (!QFileInfo::exists(listPath())) {
        return {};
    }
    QByteArray bytes;
    if (const QString problem = RegularFile::read(listPath(), longestList, &bytes); !problem.isEmpty()) {
        return QStringLiteral("« %1 » n'a pas pu être lu : %2").arg(listPath(), problem);
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return QStringLiteral("« %1 » n'est pas une liste d'élèves lisible : %2")
            .arg(listPath(), parseProblem(parseError));
    }
    // object() of a document that is not an object is empty, so "learners" then comes back
    // undefined; the check below reports both cases with the same message.
    const QJsonValue list = document.object().value(QStringLiteral("learners"));
    if (!document.isObject() || !list.isArray()) {
        return QStringLiteral("« %1 » n'est pas une liste d'élèves lisible : la liste « learners » manque")
            .arg(listPath());
    }
    // An entry that is not an object reads as empty, so its folder is empty and fails the pattern;
    // such entries, and any past `maximum`, are skipped without a problem being reported.
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject entry = value.toObject();
        Learner learner { entry.value(QStringLiteral("folder")).toString(),
            cleanName(entry.value(QStringLiteral("name")).toString()),
            entry.value(QStringLiteral("pictogram")).toString() };
        if (isLearnerFolderName(learner.folder) && m_learners.size() < maximum) {
            m_learners << learner;
        }
    }
    return {};
}

QString LearnerStore::refusal() const
{
    return m_loadProblem.isEmpty()
        ? QString()
        : QStringLiteral("Rien n'a été changé, pour ne pas perdre la liste des élèves : %1.")
              .arg(m_loadProblem);
}

// Writes the whole given list but leaves m_learners alone: each caller assigns it only after this
// returns true, so memory and disk stay alike on failure.
bool LearnerStore::save(const QList<Learner> &learners, QString *error) const
{
    QJsonArray list;
    for (const Learner &learner : learners) {
        list.append(QJsonObject { { QStringLiteral("folder"), learner.folder },
            { QStringLiteral("name"), learner.name }, { QStringLiteral("pictogram"), learner.pictogram } });
    }
    const QByteArray bytes = QJsonDocument(QJsonObject { { QStringLiteral("learners"), list } }).toJson();
    if (const auto failure = m_files->writeAtomically(listPath(), bytes)) {
        *error = QStringLiteral("« %1 » n'a pas pu être enregistré : %2")
                     .arg(listPath(), frenchReason(*failure));
        return false;
    }
    return true;
}

// `changed` is the index being edited, skipped in the duplicate check so that keeping a learner's
// own name and pictogram is not refused.
QString LearnerStore::checkEntry(const QString &name, const QString &pictogram, int changed) const
{
    if (const QString problem = refusal(); !problem.isEmpty()) {
        return problem;
    }
    if (name.isEmpty()) {
        return QStringLiteral("Le prénom est vide.");
    }
    // size() counts UTF-16 code units, so a character outside the basic plane counts as two.
    if (name.size() > longestName) {
        return QStringLiteral("Le prénom est trop long (%1 caractères au plus).").arg(longestName);
    }
    if (!Pictograms::names().contains(pictogram)) {
        return QStringLiteral("Choisissez un pictogramme.");
    }
    // Two such buttons in "Qui joue ?" could not be told apart by a child who cannot read yet.
    for (int i = 0; i < m_learners.size(); ++i) {
        const Learner &other = m_learners.at(i);
        // Only the pair is refused: the same name ignoring case, such as "Léa" and "léa", with a
        // different pictogram is allowed.
        if (i != changed && other.pictogram == pictogram
            && other.name.compare(name, Qt::CaseInsensitive) == 0) {
            return QStringLiteral(
                "%1 est déjà dans la liste avec le pictogramme « %2 » : choisissez-en un autre, "
                "pour que chaque élève reconnaisse son bouton dans « Qui joue ? ».")
                .arg(other.name, Pictograms::label(pictogram));
        }
    }
    return {};
}

QString LearnerStore::folderProblem(const Learner &learner) const
{
    const QFileInfo folder(folderPath(learner));
    // A link would have the game, and this store, write wherever it points.
    if (folder.isSymLink() || folder.isJunction()) {
        return QStringLiteral("« %1 » est un lien, et non un vrai dossier de « %2 »")
            .arg(folder.filePath(), m_folder);
    }
    // A missing folder passes; prepareFolder makes it.
    if (folder.exists() && !folder.isDir()) {
        return QStringLiteral("« %1 » n'est pas un dossier").arg(folder.filePath());
    }
    return {};
}

bool LearnerStore::prepareFolder(const Learner &learner, QString *error) const
{
    if (const QString problem = folderProblem(learner); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    const GameFolder folder(folderPath(learner));
    if (!folder.makeProfiles(error)) {
        return false;
    }
    const QString images = folder.images();
    // Relative where the system allows, so the whole of ~/Classer can be moved or copied to another machine.
    if (!isFolderLink(images) && !QFileInfo::exists(images) && !makeFolderLink(images, sharedFromLearner)) {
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
    // Checked after checkEntry, so a list that could not be loaded reports that rather than the
    // count.
    if (m_learners.size() >= maximum) {
        return QStringLiteral("Il y a déjà %1 élèves, le plus grand nombre possible.").arg(maximum);
    }
    if (!QDir().mkpath(m_folder)) {
        return QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(m_folder);
    }
    // The first free number; mkdir fails on a name taken meanwhile, so no folder is ever shared.
    const QDir classer(m_folder);
    Learner learner { {}, clean, pictogram };
    // Counts up from 1, passing numbers already listed or already on disk: with eleve-1 listed and
    // an unlisted eleve-2 on disk, the new learner gets eleve-3.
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
    // Works on a copy so that m_learners is unchanged if making the folder or saving fails.
    QList<Learner> learners = m_learners;
    learners << learner;
    // The folder is prepared before the list is saved, so the list never names a folder that was
    // not made.
    if (!prepareFolder(learner, &problem) || !save(learners, &problem)) {
        // Only what was just made, still empty, is taken away again; the link first, as a Windows junction
        // would be taken for a folder and emptied.
        removeFolderLink(GameFolder(folderPath(learner)).images());
        QDir(folderPath(learner)).removeRecursively();
        return problem;
    }
    m_learners = learners;
    return {};
}

QString LearnerStore::change(int index, const QString &name, const QString &pictogram)
{
    const QString clean = cleanName(name);
    if (const QString problem = checkEntry(clean, pictogram, index); !problem.isEmpty()) {
        return problem;
    }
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
    if (const QString problem = refusal(); !problem.isEmpty()) {
        return problem;
    }
    // The shortened list is saved before the folder is moved, so a failed save leaves both the
    // folder and the list as they were.
    QList<Learner> learners = m_learners;
    learners.removeAt(index);
    QString problem;
    if (!save(learners, &problem)) {
        return problem;
    }
    // Read from m_learners, which still holds the removed learner at `index`.
    const QString folder = folderPath(m_learners.at(index));
    // The images link and its relative target are passed along with the folder.
    if (QFileInfo::exists(folder)
        && !moveToTrashBesideLink(folder, GameFolder(folder).images(), sharedFromLearner)) {
        // The folder could not be moved, so the full list is written back to keep disk and memory
        // alike.
        if (!save(m_learners, &problem)) {
            // The list on disk no longer names the learner, though their folder stayed: say so.
            m_learners = learners;
            return QStringLiteral("Le dossier « %1 » n'a pas pu être mis à la corbeille, et la liste n'a pas "
                                  "pu être rétablie : %2. L'élève n'est plus dans la liste, mais son "
                                  "dossier est resté en place.")
                .arg(folder, problem);
        }
        return QStringLiteral("Le dossier « %1 » n'a pas pu être mis à la corbeille : rien n'a changé.")
            .arg(folder);
    }
    m_learners = learners;
    return {};
}
