#pragma once
// A picture box: keeps what is drawn into it as its persistent image and shows it 1:1.
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class QPainter;

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Removes the picture and gives the box the size.
    void Clear(const QSize &size);
    // A drawing surface of the size, cleared to the box's background; shown from the next repaint.
    QImage &newSurface(const QSize &size);
    const QImage &surface() const { return m_surface; }

    // Where a point of the surface shows in the box.
    QPointF toScreen(const QPointF &surfacePoint) const { return surfacePoint; }
    // Painted over the surface at every repaint, in the box's own pixels; it places what it draws with
    // toScreen, so that its marks keep their size on the screen however the surface is shown.
    using Overlay = std::function<void(QPainter &)>;
    void setOverlay(Overlay overlay);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_surface;
    Overlay m_overlay;
};
