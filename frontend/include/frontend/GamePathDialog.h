#pragma once
// The common shape of the two game-directory windows: explanatory text, a read-only path box that only
// the browse button fills, and OK and Cancel. OK stores the path box's text as the game directory and
// accepts; Cancel rejects. What follows is for whoever opened the window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class GamePathDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *pathEdit() const { return m_pathEdit; }
    QPushButton *browseButton() const { return m_browseButton; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    // Fills the path box with the chosen directory; a cancelled browse changes nothing.
    void browseForPath();
    void storePathAndAccept();

protected:
    GamePathDialog(QWidget *parent, int clientHeight);
    // Adds an explanatory text under the earlier ones; the window grows when the text needs more room.
    QLabel *addText(const QString &text, int minimumHeight);

private:
    QSize m_minimumSize;
    QVBoxLayout *m_textLayout = nullptr;
    QLineEdit *m_pathEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
