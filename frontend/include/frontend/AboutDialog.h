#pragma once
// The about window: the credits over a background picture, a tune while it is open, and an OK button
// that both Enter and Escape press.
#include "frontend/help/TunePlayer.h"

#include <QDialog>
#include <QPixmap>

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *owner);
    ~AboutDialog() override;

    const TunePlayer &Tune() const { return m_tune; }
    // The background picture's file name in the program directory.
    static QString PictureFileName();

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addCredit(const QString &role, const QString &name, const QPoint &at);

    QPixmap m_background;
    TunePlayer m_tune;
};
