/*
 * Builds a fixed-size dialog for choosing and storing the game directory. The constructor makes
 * the path row and the buttons and leaves an empty column above them, which derived windows fill
 * through addText. Browsing puts the chosen directory into the read-only box, OK saves the box's
 * text and accepts, and Cancel rejects without saving.
 */
#include "frontend/GamePathDialog.h"

#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The width of the texts, the path row and the button row: the window's width less its margins.
constexpr int ContentWidth = 305;

}  // namespace

GamePathDialog::GamePathDialog(QWidget *parent, int clientHeight)
    : QDialog(parent), m_minimumSize(318, clientHeight)
{
    // CustomizeWindowHint drops the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("Text1"));
    m_pathEdit->setReadOnly(true);
    m_browseButton = new QPushButton(QStringLiteral("..."), this);
    m_browseButton->setObjectName(QStringLiteral("Command1"));
    m_browseButton->setFixedWidth(31);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command2"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("Command3"));
    for (QPushButton *button : {m_okButton, m_cancelButton})
        button->setMinimumSize(73, 25);
    // Qt makes buttons in a dialog auto-default, which would let Enter in the path box press one
    // of them.
    for (QPushButton *button : {m_browseButton, m_okButton, m_cancelButton})
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    // The window's 318 less the margins of 8 and 5 leaves the 305 of ContentWidth; these numbers
    // have to change together.
    layout->setContentsMargins(8, 8, 5, 4);
    layout->setSpacing(0);
    m_textLayout = new QVBoxLayout;
    m_textLayout->setSpacing(8);
    layout->addLayout(m_textLayout);
    // Takes up spare height, so the path and button rows stay at the bottom.
    layout->addStretch();
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(7);
    pathRow->addWidget(m_pathEdit);
    pathRow->addWidget(m_browseButton);
    layout->addLayout(pathRow);
    layout->addSpacing(12);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(7);
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);
    layout->addLayout(buttonRow);

    connect(m_browseButton, &QPushButton::clicked, this, &GamePathDialog::browseForPath);
    connect(m_okButton, &QPushButton::clicked, this, &GamePathDialog::storePathAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel *GamePathDialog::addText(const QString &text, int minimumHeight)
{
    // Each call fits the window again, so several texts can be added in turn and the window grows
    // as they need.
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As high as the wrapped text needs, and at least as high as the window always had it.
    label->setFixedWidth(ContentWidth);
    // The height for a width depends on the word wrap set above. A text that needs 45 with a
    // minimum of 33 gets 45.
    label->setFixedHeight(std::max(minimumHeight, label->heightForWidth(ContentWidth)));
    m_textLayout->addWidget(label);
    // The window keeps its size unless its texts need more.
    setFixedSize(layout()->minimumSize().expandedTo(m_minimumSize));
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
    // Saved before the dialog accepts, so the directory is already stored when its caller sees the
    // result. The text is stored as it stands, even if nothing was browsed for.
    SaveGameDirectory(m_pathEdit->text());
    accept();
}
