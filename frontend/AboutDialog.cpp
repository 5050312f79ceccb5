#include "AboutDialog.h"

#include "Platform.h"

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

}  // namespace

AboutDialog::AboutDialog(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCredits"));
    setWindowTitle(QStringLiteral("About Visual Prospectra"));
    setFixedSize(426, 418);
    setModal(true);
    m_background.load(JoinPath(ProgramDirectory(), PictureFileName()));

    addCredit(QStringLiteral("Original concept"), QStringLiteral("The Prospectra authors"), QPoint(8, 24));
    addCredit(QStringLiteral("Visual Interface"), QStringLiteral("The Visual Prospectra team"), QPoint(288, 24));
    addCredit(QStringLiteral("Command line based core :"), QStringLiteral("The Prospectra developers"),
              QPoint(8, 392));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(320, 384, 97, 25);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (owner)
        move(owner->geometry().center() - rect().center());
    m_tune.Play(JoinPath(ProgramDirectory(), QStringLiteral("Song.mid")));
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
    if (m_background.isNull())
        painter.fillRect(rect(), FallbackBackground);
    else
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
    nameLabel->setFixedWidth(width() - at.x() - 8);
    nameLabel->adjustSize();
    // The name goes under its role, or above it on the bottom line, where the OK button leaves no room.
    if (at.y() > 300) {
        nameLabel->setFixedWidth(300);
        nameLabel->adjustSize();
        nameLabel->move(at.x(), at.y() - nameLabel->height() - 2);
    } else
        nameLabel->move(at.x(), at.y() + roleLabel->height() + 2);
}
