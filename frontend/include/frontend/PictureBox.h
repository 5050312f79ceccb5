#pragma once
// A picture box: keeps what is drawn into it as its persistent image and shows it 1:1.
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Removes the picture and gives the box the size.
    void Clear(const QSize &size);
    // A drawing surface of the size, cleared to the box's background; shown from the next repaint.
    QImage &newSurface(const QSize &size);
    const QImage &surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_surface;
};
