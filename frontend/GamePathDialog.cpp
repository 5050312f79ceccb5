#include "GamePathDialog.h"

#include "Dialogs.h"
#include "GameDirectory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GamePathDialog::GamePathDialog(QWidget *parent, int clientHeight, int rowTop) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(318, clientHeight);

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("Text1"));
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setGeometry(8, rowTop, 265, 19);

    m_browseButton = new QPushButton(QStringLiteral("..."), this);
    m_browseButton->setObjectName(QStringLiteral("Command1"));
    m_browseButton->setGeometry(280, rowTop, 31, 20);

    const int buttonTop = rowTop + 32;
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command2"));
    m_okButton->setGeometry(160, buttonTop, 73, 25);

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command3"));
    m_cancelButton->setGeometry(240, buttonTop, 73, 25);

    for (QPushButton *button : {m_browseButton, m_okButton, m_cancelButton})
        button->setAutoDefault(false);
    connect(m_browseButton, &QPushButton::clicked, this, &GamePathDialog::browseForPath);
    connect(m_okButton, &QPushButton::clicked, this, &GamePathDialog::storePathAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *GamePathDialog::addText(const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

void GamePathDialog::browseForPath()
{
    const QString directory = BrowseForFolder(this, QStringLiteral("Select your Total Annihilation directory"));
    if (!directory.isEmpty())
        m_pathEdit->setText(directory);
}

void GamePathDialog::storePathAndAccept()
{
    SaveGameDirectory(m_pathEdit->text());
    accept();
}
