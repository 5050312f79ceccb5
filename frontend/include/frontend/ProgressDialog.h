#pragma once
// The progress window of a survey: the jobs of the map being surveyed and, for the all-maps survey,
// the maps above them. Closing it by the user asks for the survey to be cancelled.
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    enum class Bars { Jobs, MapsAndJobs };
    ProgressDialog(Bars bars, QWidget *owner);

    // Closes the window because the survey has ended (no cancel request).
    void finish();

    // Called with the window after every change of its bars and labels, so that a test sees each state
    // it passes through however quickly the survey moves on; an empty hook removes it.
    using ChangeHook = std::function<void(const ProgressDialog &window)>;
    static void SetChangeHook(ChangeHook hook);

public slots:
    // Caption "Parsing All Maps", the map's name and the share of maps done.
    void showMap(const QString &map, qint16 index, qint16 count);
    // Caption "Parsing Features", the job's label and the share of jobs done.
    void showJob(const QString &jobLabel, qint16 done, qint16 total);

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    struct Row {
        QProgressBar *bar = nullptr;
        QLabel *work = nullptr;
        QLabel *percent = nullptr;
    };
    Row addRow(const QString &barName, const QString &workName, const QString &percentName);
    static void show(const Row &row, const QString &work, qint16 current, qint16 total);
    void showRow(const Row &row, const QString &work, qint16 current, qint16 total);
    void fitToTexts();

    QSize m_minimumSize;
    Row m_maps;
    Row m_jobs;
    bool m_finished = false;
};
