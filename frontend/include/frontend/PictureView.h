#pragma once
// The scrollable view of the survey picture and its zoom. The zoom belongs to the view, not to a
// picture: a new picture is shown at the zoom of the last one. Fit to Window is a lasting choice: the
// picture is fitted again when the view is resized or another picture shown, until the user zooms
// otherwise. Ctrl with the mouse wheel zooms around the pointer.
#include <QScrollArea>

class QLabel;
class PictureBox;

class PictureView : public QScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    PictureBox *pictureBox() const { return m_box; }
    double zoom() const { return m_zoom; }
    bool fitsToWindow() const { return m_fitting; }
    // Whether there is a picture to zoom.
    bool hasPicture() const;

    // After a new picture in the box: fitted again when fitting to the window.
    void pictureChanged();
    // A text across the viewport, over whatever it shows; an empty text takes it away.
    void showNote(const QString &text);
    QLabel *note() const { return m_note; }
    // The zoom, within the smallest and largest step, keeping the picture point under the viewport point
    // where it is.
    void zoomAround(double zoom, const QPointF &viewportPoint);

public slots:
    void zoomIn();
    void zoomOut();
    void actualSize();
    void fitToWindow();

signals:
    void zoomChanged(double zoom);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void zoomAroundCentre(double zoom);
    void fit();

    PictureBox *m_box = nullptr;
    QLabel *m_note = nullptr;
    double m_zoom = 1;
    bool m_fitting = false;
    int m_wheelTurn = 0; // eighths of a degree not yet turned into a step
};
