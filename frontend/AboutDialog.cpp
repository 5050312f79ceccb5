#include "frontend/AboutDialog.h"

#include "frontend/FileSystem.h"
#include "frontend/WorkFolder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

QFont creditFont(bool bold) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

// Shown instead of the picture when it cannot be loaded, so the texts stay readable.
const QColor FallbackBackground(40, 56, 72);

// Where the right column of credits begins.
constexpr int RightColumn = 288;

}  // namespace

AboutDialog::AboutDialog(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCredits"));
    setWindowTitle(QStringLiteral("About Visual Prospectra"));
    setFixedSize(426, 418);
    setModal(true);
    m_background.load(JoinPath(ShareDirectory(), PictureFileName()));

    addCredit(QStringLiteral("Original concept"), QStringLiteral("The Prospectra authors"), QPoint(8, 24));
    addCredit(QStringLiteral("Visual Interface"), QStringLiteral("The Visual Prospectra team"), QPoint(RightColumn, 24));
    addCredit(QStringLiteral("Command line based core :"), QStringLiteral("The Prospectra developers"),
              QPoint(8, 392));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    // Nine pixels above the bottom edge, also when the window has grown for its texts.
    ok->setGeometry(320, height() - 34, 97, 25);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (owner)
        move(owner->geometry().center() - rect().center());
    m_tune.Play(JoinPath(ShareDirectory(), QStringLiteral("Song.mid")));
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::PictureFileName() {
    return QStringLiteral("about.jpg");
}

// Every way of closing (OK, Enter, Escape, the close box) ends the tune with the window.
void AboutDialog::done(int result) {
    m_tune.Close();
    QDialog::done(result);
}

void AboutDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A window grown for its texts shows the fallback colour below the picture.
    painter.fillRect(rect(), FallbackBackground);
    if (!m_background.isNull())
        painter.drawPixmap(0, 0, m_background);
}

void AboutDialog::addCredit(const QString &role, const QString &name, const QPoint &at) {
    auto *roleLabel = new QLabel(role, this);
    roleLabel->setFont(creditFont(true));
    roleLabel->setAttribute(Qt::WA_TranslucentBackground);
    roleLabel->setStyleSheet(QStringLiteral("color: white"));
    roleLabel->adjustSize();
    roleLabel->move(at);
    auto *nameLabel = new QLabel(name, this);
    nameLabel->setFont(creditFont(false));
    nameLabel->setStyleSheet(QStringLiteral("color: white"));
    nameLabel->setWordWrap(true);
    // A name wraps within its column: the left one ends where the right one begins.
    const int columnEnd = at.x() < RightColumn ? RightColumn - 8 : width() - 8;
    nameLabel->setFixedWidth(columnEnd - at.x());
    nameLabel->setFixedHeight(nameLabel->heightForWidth(nameLabel->width()));
    nameLabel->move(at.x(), at.y() + roleLabel->height() + 2);
    // The window grows downwards when the last name would run past its bottom edge.
    if (nameLabel->geometry().bottom() + 8 > height())
        setFixedSize(width(), nameLabel->geometry().bottom() + 8);
}
