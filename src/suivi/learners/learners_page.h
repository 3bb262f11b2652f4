// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class LearnerListModel;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The adult's page for the learners who share this machine: add one (first name and pictogram), rename
// one or change their pictogram, remove one (their folder goes to the trash). Each learner then finds
// themselves in the launcher's "Qui joue ?".
class LearnersPage : public QWidget
{
    Q_OBJECT

public:
    // Asks the adult to confirm a removal; tests answer without a dialog.
    using Confirm = std::function<bool(QWidget *parent, const QString &question)>;

    explicit LearnersPage(const QString &classerFolder, Confirm confirm = {}, QWidget *parent = nullptr);

    // Opens the page for the learners of classerFolder (~/Classer) in a window of its own, beside parent;
    // if parent has it open already, brings it to the front instead. Returns the window.
    static LearnersPage *openWindow(const QString &classerFolder, QWidget *parent);

signals:
    // A learner was added, changed or removed on disk (or, for a removal, may have been).
    void learnersChanged();

private:
    void addLearner();
    void changeLearner();
    void removeLearner();
    void showSelected();
    void report(const QString &problem, const QString &success);
    int selectedRow() const;
    QString chosenPictogram() const;

    Confirm m_confirm;
    LearnerListModel *m_model;
    QListView *m_list;
    QLineEdit *m_name;
    QButtonGroup *m_pictograms;
    QPushButton *m_add;
    QPushButton *m_change;
    QPushButton *m_remove;
    QLabel *m_count;
    QLabel *m_message;
};
