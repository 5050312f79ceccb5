#include "GamePathDialog.h"

#include "Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GamePathDialog::GamePathDialog(QWidget *parent, int clientHeight, int rowTop) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(318, clientHeight);

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setGeometry(8, rowTop, 265, 19);

    m_command1 = new QPushButton(QStringLiteral("..."), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(280, rowTop, 31, 20);

    const int buttonTop = rowTop + 32;
    m_command2 = new QPushButton(QStringLiteral("OK"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(160, buttonTop, 73, 25);

    m_command3 = new QPushButton(QStringLiteral("Cancel"), this);
    m_command3->setObjectName(QStringLiteral("Command3"));
    m_command3->setGeometry(240, buttonTop, 73, 25);

    for (QPushButton *button : {m_command1, m_command2, m_command3})
        button->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, &GamePathDialog::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &GamePathDialog::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &GamePathDialog::Command3_Click);
}

QLabel *GamePathDialog::addText(const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

void GamePathDialog::Command1_Click()
{
    const QString directory = BrowseForFolder(this, QStringLiteral("Select your Total Annihilation directory"));
    if (!directory.isEmpty())
        m_text1->setText(directory);
}
