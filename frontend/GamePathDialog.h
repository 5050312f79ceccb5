#pragma once
// The common shape of the two game-directory windows: explanatory text, a read-only path box that only
// the browse button fills, and OK and Cancel.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class GamePathDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit *Text1() const { return m_text1; }
    QPushButton *Command1() const { return m_command1; }
    QPushButton *Command2() const { return m_command2; }
    QPushButton *Command3() const { return m_command3; }

public slots:
    // Fills the path box with the chosen directory; a cancelled browse changes nothing.
    void Command1_Click();
    virtual void Command2_Click() = 0;
    virtual void Command3_Click() = 0;

protected:
    GamePathDialog(QWidget *parent, int clientHeight, int rowTop);
    QLabel *addText(const QString &text, const QRect &place);

private:
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
};
