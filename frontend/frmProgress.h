#pragma once
// The progress window of a single-map survey: one bar, the current job's label and the percentage. Its
// timer drives the survey; closing it by the user asks for the survey to be cancelled.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget *owner);

    // Caption strWork, work label strPart.
    void Start(const QString &strPart, const QString &strWork);
    // The bar and the percentage label for current of total, then pending window events run.
    void Update(qint16 current, qint16 total);

    QTimer *Timer1() const { return m_timer; }
    QProgressBar *Progress() const { return m_progress; }
    QLabel *lblWork() const { return m_work; }
    QLabel *lblPercent() const { return m_percent; }

    // Closes the window because the survey has finished (no cancel request).
    void Finish();

signals:
    void CancelRequested();

protected:
    void reject() override;

private:
    QProgressBar *m_progress;
    QLabel *m_work;
    QLabel *m_percent;
    QTimer *m_timer;
    bool m_finished = false;
};

// Shared by both progress windows: a fixed tool window of the given client size, centred on its owner.
void SetUpProgressWindow(QDialog &window, const QString &name, const QSize &client);
QProgressBar *NewProgressBar(QWidget *parent, const QString &name, const QRect &place);
QLabel *NewProgressLabel(QWidget *parent, const QString &name, const QRect &place, bool rightAligned);
// The figures of current of total into a bar and its label (steps that cannot be done are skipped).
void ShowProgress(QProgressBar *bar, QLabel *label, qint16 current, qint16 total);
