#pragma once
// The progress window of the all-maps survey: maps done above, jobs of the current map below. Timer2
// starts the survey loop once the window is up; Timer1 polls the markers. Closing it by the user asks
// for the survey to be cancelled.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class frmProgress2 : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress2(QWidget *owner);

    void StartMain(const QString &strPart, const QString &strWork);
    void UpdateMain(qint16 current, qint16 total);
    void StartSub(const QString &strPart, const QString &strWork);
    void UpdateSub(qint16 current, qint16 total);

    QTimer *Timer1() const { return m_timer1; }
    QTimer *Timer2() const { return m_timer2; }

    // Closes the window because the survey has ended (no cancel request).
    void Finish();

signals:
    void CancelRequested();

protected:
    void reject() override;

private:
    QProgressBar *m_progress;
    QLabel *m_work;
    QLabel *m_percent;
    QProgressBar *m_progressSub;
    QLabel *m_workSub;
    QLabel *m_percentSub;
    QTimer *m_timer1;
    QTimer *m_timer2;
    bool m_finished = false;
};
