// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/learners/learners_page.h"

#include "classroom/pictograms.h"
#include "suivi/learners/learner_list_model.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// The model, the list and every control are created with this page as parent, so Qt deletes them
// with it. The model is built from classerFolder before the list is given it.
LearnersPage::LearnersPage(const QString &classerFolder, Confirm confirm, QWidget *parent)
    : QWidget(parent)
    , m_confirm(std::move(confirm))
    , m_model(new LearnerListModel(classerFolder, this))
    , m_list(new QListView(this))
    , m_name(new QLineEdit(this))
    , m_pictograms(new QButtonGroup(this))
    , m_add(new QPushButton(QStringLiteral("&Ajouter"), this))
    , m_change(new QPushButton(QStringLiteral("&Enregistrer les changements"), this))
    , m_remove(new QPushButton(QStringLiteral("&Retirer…"), this))
    , m_count(new QLabel(this))
    , m_message(new QLabel(this))
{
    // An empty Confirm, which is what openWindow passes, falls back to a Yes/No question box.
    // removeLearner can then always call m_confirm, and a removal goes on only when it returns
    // true.
    if (!m_confirm) {
        m_confirm = [](QWidget *parent, const QString &question) {
            return QMessageBox::question(parent, QStringLiteral("Retirer un élève"), question)
                == QMessageBox::Yes;
        };
    }
    // Named so that the tests find them as the adult does, by what they are.
    m_model->setObjectName(QStringLiteral("learners"));
    m_list->setObjectName(QStringLiteral("learnerList"));
    m_name->setObjectName(QStringLiteral("name"));
    m_pictograms->setObjectName(QStringLiteral("pictograms"));
    m_add->setObjectName(QStringLiteral("add"));
    m_change->setObjectName(QStringLiteral("change"));
    m_remove->setObjectName(QStringLiteral("remove"));
    m_message->setObjectName(QStringLiteral("message"));
    m_list->setModel(m_model);
    // Icon mode on a fixed 120×84 grid with Static movement lays the learners out like a launcher.
    // They cannot be dragged out of order, and Adjust lays them out again when the window is
    // resized.
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(48, 48));
    m_list->setGridSize(QSize(120, 84));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    // With a single selection, selectedRow yields at most one row, and that is the row change and
    // remove act on.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_name->setMaxLength(LearnerStore::longestName);
    m_name->setPlaceholderText(QStringLiteral("Prénom"));
    m_message->setWordWrap(true);

    auto *pictogramGrid = new QGridLayout;
    const QStringList names = Pictograms::names();
    // Each button's id is its index in Pictograms::names(). chosenPictogram and showSelected map
    // back through the same list, so the ids hold only while that list keeps its order. The grid
    // is eight columns wide: the button at i = 10 goes to row 1, column 2.
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        button->setIcon(Pictograms::icon(names.at(i), 40));
        button->setIconSize(QSize(40, 40));
        button->setToolTip(Pictograms::label(names.at(i)));
        // The buttons show only an icon, so the label doubles as tooltip and accessible name.
        button->setAccessibleName(Pictograms::label(names.at(i)));
        m_pictograms->addButton(button, i);
        pictogramGrid->addWidget(button, i / 8, i % 8);
    }

    auto *nameLabel = new QLabel(QStringLiteral("&Prénom :"), this);
    // The & in "&Prénom" makes Alt+P move the focus to the name field.
    nameLabel->setBuddy(m_name);
    auto *form = new QVBoxLayout;
    form->addWidget(nameLabel);
    form->addWidget(m_name);
    form->addWidget(
        new QLabel(QStringLiteral("Pictogramme, pour que l'élève se reconnaisse sans lire :"), this));
    form->addLayout(pictogramGrid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_change);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    form->addLayout(buttons);
    form->addWidget(m_message);
    form->addStretch();

    auto *columns = new QHBoxLayout;
    // The stretch factor of 1 gives the list all the width the form leaves free.
    columns->addWidget(m_list, 1);
    columns->addLayout(form);
    auto *page = new QVBoxLayout(this);
    page->addWidget(m_count);
    page->addLayout(columns, 1);

    connect(m_add, &QPushButton::clicked, this, &LearnersPage::addLearner);
    connect(m_change, &QPushButton::clicked, this, &LearnersPage::changeLearner);
    connect(m_remove, &QPushButton::clicked, this, &LearnersPage::removeLearner);
    // A click makes the row current before it selects it: the page follows the selection, as keys move both.
    connect(
        m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &LearnersPage::showSelected);
    connect(
        m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LearnersPage::showSelected);
    // A reset can change the count and the load problem, so the page is refreshed then too.
    connect(m_model, &QAbstractItemModel::modelReset, this, &LearnersPage::showSelected);
    // The first call sets the count and the button states before anything is selected. With no row
    // selected, change and remove start disabled.
    showSelected();
}

LearnersPage *LearnersPage::openWindow(const QString &classerFolder, QWidget *parent)
{
    // One window only: two, each with the list as it read it, would write over each other's changes.
    LearnersPage *open = parent ? parent->findChild<LearnersPage *>({}, Qt::FindDirectChildrenOnly) : nullptr;
    if (!open) {
        open = new LearnersPage(classerFolder, {}, parent);
        open->setWindowFlag(Qt::Window);
        // Closing deletes the page. The next openWindow then finds no child and builds a new page
        // that reads the list afresh.
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setWindowTitle(QStringLiteral("Élèves"));
        // Its size where the screen has the room; on a small one, nine tenths of the free area, which
        // leaves room for the window's frame.
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // The size is 900×520 capped at nine tenths of the free area. For an 800×480 free area the
        // cap is 720×432, which gives 720×432. On a 1920×1040 area the window stays at 900×520.
        open->resize(QSize(900, 520).boundedTo(screen->availableGeometry().size() * 9 / 10));
    }
    // These three calls run for a new window and an existing one alike, so an existing window is
    // brought to the front.
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

int LearnersPage::selectedRow() const
{
    const QModelIndex current = m_list->currentIndex();
    // The current row counts only while it is also selected. After a Ctrl+click deselects it, the
    // row is current but not selected, and the result is -1.
    return current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
}

QString LearnersPage::chosenPictogram() const
{
    // checkedId is -1 when no pictogram is checked, which gives an empty name.
    const int id = m_pictograms->checkedId();
    return id >= 0 ? Pictograms::names().at(id) : QString();
}

void LearnersPage::showSelected()
{
    // The buttons, the message and the count are worked out again from the selection and the
    // store's load problem. The form is filled only when a row is selected, so what was typed
    // stays when nothing is.
    const int row = selectedRow();
    // An unreadable list is never written over: nothing can be changed until the adult repairs the file.
    const QString &unreadable = m_model->store().loadProblem();
    m_add->setEnabled(unreadable.isEmpty());
    m_change->setEnabled(unreadable.isEmpty() && row >= 0);
    m_remove->setEnabled(unreadable.isEmpty() && row >= 0);
    // The message is replaced only when there is a load problem; otherwise the last report stays
    // on screen.
    if (!unreadable.isEmpty()) {
        m_message->setText(QStringLiteral("%1. Les élèves ne peuvent être ni ajoutés, ni changés, ni "
                                          "retirés tant que ce fichier n'est pas réparé.")
                               .arg(unreadable));
    }
    m_count->setText(QStringLiteral("Élèves de cet ordinateur : %1 sur %2. Chacun choisit son nom dans "
                                    "« Qui joue ? » en lançant le jeu depuis le menu.")
                         .arg(m_model->rowCount())
                         .arg(LearnerStore::maximum));
    if (row < 0) {
        return;
    }
    const QModelIndex index = m_model->index(row);
    m_name->setText(index.data().toString());
    // A pictogram name missing from the list gives -1. button(-1) is null, so whichever button was
    // checked before stays checked.
    const int pictogram
        = int(Pictograms::names().indexOf(index.data(LearnerListModel::PictogramRole).toString()));
    if (QAbstractButton *button = m_pictograms->button(pictogram)) {
        button->setChecked(true);
    }
}

void LearnersPage::report(const QString &problem, const QString &success)
{
    // An empty problem string means the model's operation succeeded; any other text is shown in
    // place of the success line.
    m_message->setText(problem.isEmpty() ? success : problem);
}

void LearnersPage::addLearner()
{
    // The name is cleaned once, so the model and the message both see the same form of it.
    const QString name = LearnerStore::cleanName(m_name->text());
    const QString problem = m_model->add(name, chosenPictogram());
    report(problem, QStringLiteral("%1 fait maintenant partie de la liste.").arg(name));
    if (problem.isEmpty()) {
        // Making the last row current also selects it in this view, and showSelected then fills
        // the form from it.
        m_list->setCurrentIndex(m_model->index(m_model->rowCount() - 1));
        emit learnersChanged();
    }
}

void LearnersPage::changeLearner()
{
    const int row = selectedRow();
    // Without a selected row there is no learner to change, so nothing is done.
    if (row < 0) {
        return;
    }
    const QString name = LearnerStore::cleanName(m_name->text());
    const QString problem = m_model->change(row, name, chosenPictogram());
    report(problem, QStringLiteral("Changements enregistrés pour %1.").arg(name));
    if (problem.isEmpty()) {
        emit learnersChanged();
    }
}

void LearnersPage::removeLearner()
{
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    // The name is read before the removal, while the row still exists, for the question and for
    // the message afterwards.
    const QString name = m_model->index(row).data().toString();
    const QString question
        = QStringLiteral("Retirer %1 ? Son dossier et ses journaux iront à la corbeille, d'où "
                         "vous pourrez les récupérer.")
              .arg(name);
    // A refusal leaves the list untouched and emits nothing.
    if (!m_confirm(this, question)) {
        return;
    }
    report(m_model->remove(row),
        QStringLiteral("%1 n'est plus dans la liste ; son dossier est dans la corbeille.").arg(name));
    // Even a failed removal can leave the learner out of the list (when it could not be put back).
    emit learnersChanged();
}
