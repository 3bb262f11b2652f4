// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/import_batch.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;

// Adds a batch of photos to the picture folder: the framing asked once (the last choice, "Recadrer" the
// first time), then the progress with the photo under way and "Annuler", then what was added and what
// could not be. Closing it cancels the batch, without waiting for the photo under way.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *framingKey = "photos/cadrage";

    // `settings` remembers the framing (null: not remembered); `largestSide` is the pictures' largest side.
    ImportDialog(
        QStringList photos, QString folder, QSettings *settings, int largestSide, QWidget *parent = nullptr);
    ~ImportDialog() override;

    // Starts the batch with the framing chosen.
    void start();
    Framing framing() const;
    void setFraming(Framing framing);
    bool isRunning() const;

    QPushButton *startButton() const { return m_start; }
    QPushButton *cancelButton() const { return m_cancel; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *currentPhoto() const { return m_current; }
    QLabel *reportLabel() const { return m_report; }
    // The last batch's report, once it has finished.
    const ImportReport &report() const { return m_lastReport; }

    // Escape or the window's close button: cancels and closes at once; the photo under way is dropped.
    void reject() override;

signals:
    // At the end of the batch, cancelled or not: the pictures it wrote.
    void batchFinished(const ImportReport &report);

private:
    void showReport(const ImportReport &report);

    const QStringList m_photos;
    const QString m_folder;
    QSettings *m_settings;
    const int m_largestSide;
    ImportBatch *m_batch = nullptr; // a child, until abandoned
    bool m_batchEnded = false;
    ImportReport m_lastReport;
    QRadioButton *m_crop;
    QRadioButton *m_pad;
    QProgressBar *m_progress;
    QLabel *m_current;
    QLabel *m_report;
    QScrollArea *m_reportArea;
    QPushButton *m_start;
    QPushButton *m_cancel;
};

// The French summary of a batch ("3 images ajoutées.", then each photo refused with why).
QString reportText(const ImportReport &report);
