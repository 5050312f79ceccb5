// The picture view's zoom: the steps, the View menu and its shortcuts, Ctrl with the wheel around the
// pointer, sharp cells at whole zooms, overlays at their screen size, and the zoom kept from map to map.
#include "frontend/Dialogs.h"
#include "frontend/FileSystem.h"
#include "frontend/GameDirectory.h"
#include "frontend/MainWindow.h"
#include "frontend/PictureBox.h"
#include "frontend/PictureView.h"
#include "frontend/ProgramEnd.h"
#include "frontend/ZoomSteps.h"
#include "frontend/startpositions/StartPositions.h"
#include "tests/common/QtGameFiles.h"
#include "tests/common/OwnHome.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// A colour of its own for each cell, unlike its neighbours' in every direction.
QColor cellColour(int x, int y)
{
    // The factors are odd, so red repeats only after 256 columns and green only after 256 rows.
    // Cell (2, 1) gets red 94, green 93, blue 40.
    return QColor((x * 37 + 20) % 256, (y * 53 + 40) % 256, ((x + y) * 11 + 7) % 256);
}

// An uncompressed 24-bit TGA, bottom row first, of cellColour.
QByteArray patternTga(int width, int height)
{
    // The header's other bytes stay zero: no identification field, no colour map, and a descriptor
    // that means bottom row first. That is why the loop below counts y down.
    QByteArray tga(18, '\0');
    tga[2] = 2;
    // Sizes are stored low byte first: a width of 300 is written as 2Ch, 01h.
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 24;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            // Computed for the top-down row y although the rows are written in reverse, so after
            // decoding pixel (x, y) is again cellColour(x, y).
            const QColor colour = cellColour(x, y);
            tga += char(colour.blue());
            tga += char(colour.green());
            tga += char(colour.red());
        }
    return tga;
}

// The same cells as patternTga, but as an image to paint straight into a PictureBox, with no file
// and no decoder between.
QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, cellColour(x, y));
    return image;
}

// The fixed format makes images comparable as a whole and pixel by pixel: pixel() then reports
// full alpha whatever format the grab came in.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The width of what differs from the background along the row: leftmost to rightmost such pixel.
int markedWidth(const QImage &image, int row, QRgb background)
{
    // -1 stands for "no such pixel yet", so a row of pure background gives 0. Pixels 5 and 18
    // marked give 14.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, row) != background) {
            // Only the first hit sets the left edge while each hit moves the right one, so the
            // hollow inside of a ring counts as part of its width.
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data, so
// no window, game directory or zoom is carried from one row to the next. Tests that need the
// window ask loadMain() for it; the others work on the step functions or on a PictureBox alone.
class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void steps_data();
    void steps();
    void fitZoom_data();
    void fitZoom();
    void wholeZoomDrawsSharpSquares_data();
    void wholeZoomDrawsSharpSquares();
    void ringsKeepTheirScreenSize();
    void menuItemsFollowThePicture();
    void shortcutsTriggerTheItems();
    void wheelZoomsAroundThePointer_data();
    void wheelZoomsAroundThePointer();
    void zoomKeptForTheNextMap();
    void fitFollowsResizesUntilZoomedOtherwise();

private:
    // Null when the window never got exposed, so callers verify the pointer before using it. The
    // window stays owned by m_main.
    MainWindow *loadMain();
    QString writePicture(const QString &name, int width, int height);

    // Declared first and so destroyed last: m_home was made from this directory's path, and the
    // window was loaded with the game directory inside it.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    std::unique_ptr<MainWindow> m_main;
};

// Builds a small installation in a temporary directory: a home, a program directory and a game
// directory with one archive. The game directory is saved before any window exists, because
// loadMain() loads the window with nobody there to answer a question.
void ZoomTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("config")) && root.mkpath(QStringLiteral("bin")) &&
            root.mkpath(QStringLiteral("game")));
    // The old home must go before the new one is made. With the assignment alone, make_unique
    // would construct the new object first and the old one's destructor would run after it.
    m_home.reset();
    m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
    SetProgramDirectory(root.filePath(QStringLiteral("bin")));
    // An unexpected message fails the test with its text instead of waiting for a click. QFAIL
    // leaves only the lambda, so the test function runs on, already marked as failed.
    SetMessageHook([](QWidget *, const MessageRequest &request) { QFAIL(qPrintable(request.text)); });
    SetProgramEndHook([](int) {});
    // Two maps, because menuItemsFollowThePicture selects the second row of the list.
    QVERIFY(WriteArchive(root.filePath("game/A.hpi"), {"Maps\\Big Lake.tnt", "Maps\\Small Pond.tnt"}));
    SaveGameDirectory(root.filePath(QStringLiteral("game")));
}

void ZoomTest::cleanup()
{
    // The window goes first, while the hooks and the directory it was loaded from still exist.
    m_main.reset();
    // No event loop runs between tests, so objects handed to deleteLater() are destroyed here,
    // before the hooks are taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetMessageHook({});
    SetProgramEndHook({});
    SetClosingSteps({});
    m_root.reset();
}

MainWindow *ZoomTest::loadMain()
{
    m_main = std::make_unique<MainWindow>();
    m_main->load();
    // The tests read viewport sizes, visibility and scroll ranges, which are settled only once the
    // window is really on the screen.
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        return nullptr;
    return m_main.get();
}

// Returns an empty string when the file can't be written. The file lies in the temporary root and
// disappears with it.
QString ZoomTest::writePicture(const QString &name, int width, int height)
{
    const QString path = QDir(m_root->path()).filePath(name);
    return WriteBytes(path, patternTga(width, height)) ? path : QString();
}

void ZoomTest::steps_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("actual size") << 1.0 << 1.5 << 2.0 / 3;
    QTest::newRow("a third") << 1.0 / 3 << 0.5 << 0.25;
    QTest::newRow("two thirds") << 2.0 / 3 << 1.0 << 0.5;
    // Between two steps each direction goes to the nearest one on its side, here 1.5 and 1.
    QTest::newRow("between steps") << 1.27 << 1.5 << 1.0;
    // A zoom a rounding error below 3 counts as 3, so zooming in gives 4. A bare "first step
    // greater than zoom" would answer 3 and the picture would seem not to move.
    QTest::newRow("just under a step") << 3.0 - 1e-12 << 4.0 << 2.0;
    // At either end the step outward returns the zoom unchanged, which leaves the caller with
    // nothing to do.
    QTest::newRow("smallest") << 0.25 << 1.0 / 3 << 0.25;
    QTest::newRow("largest") << 8.0 << 8.0 << 6.0;
    // Outside the range both directions lead back to the nearest end, so zooming out from 0.1
    // gives 0.25.
    QTest::newRow("below the smallest") << 0.1 << 0.25 << 0.25;
    QTest::newRow("beyond the largest") << 20.0 << 8.0 << 8.0;
}

void ZoomTest::steps()
{
    QFETCH(double, zoom);
    QTEST(ZoomInFrom(zoom), "in");
    QTEST(ZoomOutFrom(zoom), "out");
}

void ZoomTest::fitZoom_data()
{
    QTest::addColumn<QSize>("cells");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<double>("zoom");
    // The smaller of the two ratios wins: 500/200 = 2.5 against 500/100 = 5. The result isn't
    // rounded to a step, as the 1.25 of the tall picture shows.
    QTest::newRow("wide picture") << QSize(200, 100) << QSize(500, 500) << 2.5;
    QTest::newRow("tall picture") << QSize(100, 400) << QSize(500, 500) << 1.25;
    // The ratio 500/8000 = 0.0625 is raised to the smallest step; the tiny picture's 50 is lowered
    // to the largest.
    QTest::newRow("huge picture") << QSize(8000, 8000) << QSize(500, 500) << 0.25;
    QTest::newRow("tiny picture") << QSize(10, 10) << QSize(500, 500) << 8.0;
    // With an empty side in either size there is no usable ratio, and the answer is actual size.
    QTest::newRow("no room") << QSize(10, 10) << QSize(0, 500) << 1.0;
    QTest::newRow("no picture") << QSize(0, 0) << QSize(500, 500) << 1.0;
}

void ZoomTest::fitZoom()
{
    QFETCH(QSize, cells);
    QFETCH(QSize, room);
    QTEST(FitZoom(cells, room), "zoom");
}

void ZoomTest::wholeZoomDrawsSharpSquares_data()
{
    QTest::addColumn<int>("zoom");
    // The steps that are whole numbers. At 1.5 or below 1 a cell can't cover a whole square of
    // pixels, so exact colours aren't asked for there.
    for (int zoom : {1, 2, 3, 4, 6, 8})
        QTest::addRow("%dx", zoom) << zoom;
}

// Every cell an exact square of its own colour: no smoothing bleeds a neighbour into it.
void ZoomTest::wholeZoomDrawsSharpSquares()
{
    QFETCH(int, zoom);
    // Unequal sides, so that a mix-up of width and height shows.
    const QImage picture = patternImage(13, 9);
    PictureBox box;
    // The painter is a temporary and ends with this statement, so the surface is no longer being
    // painted on when the box is grabbed.
    QPainter(&box.newSurface(picture.size())).drawImage(0, 0, picture);
    box.setZoom(zoom);
    // The widget itself grows with the zoom: 13 x 9 cells at zoom 3 make it 39 x 27 pixels.
    QCOMPARE(box.size(), picture.size() * zoom);
    const QImage shown = grabbed(&box);
    QCOMPARE(shown.size(), picture.size() * zoom);
    // Integer division leads from a pixel back to its cell: at zoom 4 the columns 8 to 11 all
    // belong to cell 2.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != picture.pixel(x / zoom, y / zoom))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not cell %3,%4's colour")
                                     .arg(x).arg(y).arg(x / zoom).arg(y / zoom)));
}

void ZoomTest::ringsKeepTheirScreenSize()
{
    // One flat colour, so whatever differs from pixel (0, 0) was painted by the overlay.
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(QColor(100, 100, 100));
    const QList<StartPosition> starts{{1, QPoint(12, 20)}};
    PictureBox box;
    QPainter(&box.newSurface(picture.size())).drawImage(0, 0, picture);
    // Captures starts and picture by reference; both are declared before box and so outlive it.
    // The size handed on is in cells, not in screen pixels.
    box.setOverlays({[&](QPainter &painter, const CellMapping &cells) {
        PaintStartRings(painter, cells, starts, picture.size());
    }});
    QList<int> widths;
    for (int zoom : {1, 4}) {
        box.setZoom(zoom);
        const QImage shown = grabbed(&box);
        // The middle of the cell, not its corner: (12.5, 20.5) at zoom 1 and (50, 82) at zoom 4.
        // The edge check below therefore reads pixels (17, 20) and (55, 82), both five pixels
        // right of the centre.
        const QPointF centre = box.cellMapping().cellCentre(starts.first().cell);
        QCOMPARE(centre, QPointF(12.5, 20.5) * zoom);
        // The row through the centre cuts the ring where it is widest.
        widths << markedWidth(shown, int(centre.y()), picture.pixel(0, 0));
        // At actual size the view shows what the gallery draws into its pictures.
        if (zoom == 1)
            QCOMPARE(shown, DrawStartRings(picture, starts));
        // The ring is where the cell is: the pixel under the ring's right edge is marked.
        QVERIFY(shown.pixel(int(centre.x()) + 5, int(centre.y())) != picture.pixel(0, 0));
    }
    // The smallest ring, radius 5 with its dark edge, both times; drawn to scale it would be four times wider.
    QVERIFY2(widths[0] >= 12 && widths[0] <= 16, qPrintable(QString::number(widths[0])));
    // One pixel of play, since the centre lies in the middle of a pixel at zoom 1 and on a pixel
    // boundary at zoom 4.
    QVERIFY2(std::abs(widths[1] - widths[0]) <= 1, qPrintable(QStringLiteral("%1 %2").arg(widths[0]).arg(widths[1])));
}

void ZoomTest::menuItemsFollowThePicture()
{
    MainWindow *main = loadMain();
    QVERIFY(main);
    // The tests below use the position in this list: 0 zooms in, 1 zooms out, 2 returns to actual
    // size.
    const QList<QAction *> items{main->findChild<QAction *>("mnuZoomIn"), main->findChild<QAction *>("mnuZoomOut"),
                                 main->findChild<QAction *>("mnuActualSize"),
                                 main->findChild<QAction *>("mnuFitToWindow")};
    for (QAction *item : items) {
        QVERIFY(item);
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        // The picture's own menu offers them too.
        QVERIFY(main->pictureView()->actions().contains(item));
    }
    main->loadPicture(writePicture("shown.tga", 40, 30));
    for (QAction *item : items)
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));

    // Zoom In walks up the steps to the largest and stops there; Zoom Out down to the smallest.
    PictureView *view = main->pictureScroll();
    QList<double> walked;
    // The loop ends because the item disables itself at the last step, so the walked list proves
    // both the steps and the stop.
    while (items[0]->isEnabled()) {
        items[0]->trigger();
        walked << view->zoom();
    }
    QCOMPARE(walked, (QList<double>{1.5, 2, 3, 4, 6, 8}));
    QCOMPARE(main->pictureView()->size(), QSize(320, 240));
    walked.clear();
    while (items[1]->isEnabled()) {
        items[1]->trigger();
        walked << view->zoom();
    }
    QCOMPARE(walked, (QList<double>{6, 4, 3, 2, 1.5, 1, 2.0 / 3, 0.5, 1.0 / 3, 0.25}));
    // 30 rows at a quarter make 7.5 pixels, rounded up to 8.
    QCOMPARE(main->pictureView()->size(), QSize(10, 8));
    // From the smallest zoom straight back to 1, without passing the steps between.
    items[2]->trigger();
    QCOMPARE(view->zoom(), 1.0);
    QCOMPARE(main->pictureView()->size(), QSize(40, 30));

    // A map never surveyed hides the picture: nothing to zoom.
    main->mapList()->setCurrentRow(1);
    QVERIFY(!main->pictureView()->isVisible());
    for (QAction *item : items)
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
}

void ZoomTest::shortcutsTriggerTheItems()
{
    MainWindow *main = loadMain();
    QVERIFY(main);
    main->activateWindow();
    // Shortcuts are delivered only in an active window, so the key presses have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->loadPicture(writePicture("shown.tga", 40, 30));
    // The focus is in the list and not on the picture: the shortcuts must work from anywhere in
    // the window.
    main->mapList()->setFocus();
    PictureView *view = main->pictureScroll();
    // Each press starts from the zoom the one before it left, beginning at 1, so the order of the
    // rows matters. Plus and minus are pressed on the main keys and on the keypad, and Ctrl with =
    // zooms in as well.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double zoom;
    } presses[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 1.5},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 2},
        {Qt::Key_Equal, Qt::ControlModifier, 3},
        {Qt::Key_Minus, Qt::ControlModifier, 2},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 1.5},
        {Qt::Key_0, Qt::ControlModifier, 1},
        {Qt::Key_Minus, Qt::ControlModifier, 2.0 / 3},
    };
    for (const auto &press : presses) {
        QTest::keyClick(main, press.key, press.modifiers);
        QCOMPARE(view->zoom(), press.zoom);
    }
}

void ZoomTest::wheelZoomsAroundThePointer_data()
{
    QTest::addColumn<double>("startZoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("turn");
    QTest::addColumn<double>("zoom");
    // Cell (100, 150) lies under the pointer. At 1.5 it is drawn at (150, 225), so the view has to
    // scroll to (50, 75).
    QTest::newRow("in from actual size") << 1.0 << QPoint(0, 0) << QPoint(100, 150) << 120 << 1.5;
    // The cell is (333 + 401) / 2 = 367 across and (91 + 37) / 2 = 64 down. At zoom 3 it lies at
    // (1101, 192), which asks for a scroll to (700, 155).
    QTest::newRow("in, scrolled") << 2.0 << QPoint(333, 91) << QPoint(401, 37) << 120 << 3.0;
    // 120 is one notch of the wheel, so 240 in a single event takes two steps, 1 to 1.5 to 2.
    QTest::newRow("two notches in") << 1.0 << QPoint(50, 60) << QPoint(250, 250) << 240 << 2.0;
    QTest::newRow("out, scrolled") << 4.0 << QPoint(700, 1200) << QPoint(17, 480) << -120 << 3.0;
    QTest::newRow("half notches add up") << 1.5 << QPoint(100, 100) << QPoint(300, 200) << 60 << 2.0;
}

// The picture point under the pointer stays under it, within a pixel.
void ZoomTest::wheelZoomsAroundThePointer()
{
    QFETCH(double, startZoom);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, pointer);
    QFETCH(int, turn);
    MainWindow *main = loadMain();
    QVERIFY(main);
    main->loadPicture(writePicture("shown.tga", 600, 700));
    PictureView *view = main->pictureScroll();
    // The zoom comes before the scrolling, because the range of the scroll bars depends on it.
    view->zoomAround(startZoom, QPointF(0, 0));
    view->horizontalScrollBar()->setValue(scroll.x());
    view->verticalScrollBar()->setValue(scroll.y());
    // setValue() clamps to the bar's range. Without this check a viewport too large for the row's
    // scroll position would quietly test another position.
    QCOMPARE(view->horizontalScrollBar()->value(), scroll.x());
    QCOMPARE(view->verticalScrollBar()->value(), scroll.y());
    PictureBox *box = main->pictureView();
    // mapFrom() includes the scroll offset, so dividing by the zoom gives the picture point under
    // the pointer, fractions included.
    const QPointF cell = QPointF(box->mapFrom(view->viewport(), pointer)) / startZoom;

    QWidget *viewport = view->viewport();
    // Sent twice when half a notch: the two halves make one step together.
    for (int sent = 0; sent < (std::abs(turn) < 120 ? 2 : 1); ++sent) {
        QWheelEvent wheel(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // An event left unaccepted would be passed on to the parent widgets.
        QVERIFY(wheel.isAccepted());
    }
    QTEST(view->zoom(), "zoom");
    QCOMPARE(box->zoom(), view->zoom());
    // The box's position in the viewport is the negative scroll offset, so this is where the
    // remembered point is drawn now. Scroll values are whole pixels, hence the tolerance: zooming
    // out from 4 at x = 17 would ideally scroll to 520.75.
    const QPointF now = QPointF(box->pos()) + cell * view->zoom();
    QVERIFY2(std::abs(now.x() - pointer.x()) <= 1 && std::abs(now.y() - pointer.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));

    // Without Ctrl the wheel scrolls as ever.
    const int before = view->verticalScrollBar()->value();
    // A negative turn scrolls down, so the bar's value must rise while the zoom stays.
    QWheelEvent plain(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    QVERIFY(view->verticalScrollBar()->value() > before);
    QTEST(view->zoom(), "zoom");
}

void ZoomTest::zoomKeptForTheNextMap()
{
    MainWindow *main = loadMain();
    QVERIFY(main);
    main->loadPicture(writePicture("first.tga", 40, 30));
    // Two steps, 1 to 1.5 to 2.
    main->findChild<QAction *>("mnuZoomIn")->trigger();
    main->findChild<QAction *>("mnuZoomIn")->trigger();
    QCOMPARE(main->pictureScroll()->zoom(), 2.0);

    main->loadPicture(writePicture("second.tga", 300, 200));
    QCOMPARE(main->pictureScroll()->zoom(), 2.0);
    QCOMPARE(main->pictureView()->size(), QSize(600, 400));
    // A new picture starts at its corner, whatever the zoom.
    QCOMPARE(main->pictureView()->pos(), QPoint(0, 0));
    const QImage shown = grabbed(main->pictureView());
    // The far corner: 599 / 2 = 299 and 399 / 2 = 199, the last cell of the second picture. It
    // proves that the new picture is drawn in full at the kept zoom.
    QCOMPARE(shown.pixelColor(599, 399), cellColour(299, 199));
    QCOMPARE(shown.pixelColor(4, 3), cellColour(2, 1));
}

void ZoomTest::fitFollowsResizesUntilZoomedOtherwise()
{
    MainWindow *main = loadMain();
    QVERIFY(main);
    PictureView *view = main->pictureScroll();
    main->loadPicture(writePicture("shown.tga", 100, 50));
    main->findChild<QAction *>("mnuFitToWindow")->trigger();
    // Worked out afresh at each call from the present picture and viewport, so the same check
    // serves after a resize and after another map.
    const auto fitted = [main, view] { return FitZoom(main->pictureView()->cells(), view->viewport()->size()); };
    QCOMPARE(view->zoom(), fitted());
    // Fitting also enlarges: the 100 x 50 picture has to grow beyond four times its size.
    QVERIFY(view->zoom() > 4);
    // A maximum of 0 means there is nothing to scroll, so the fitted picture lies wholly inside
    // the viewport.
    QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(view->verticalScrollBar()->maximum(), 0);

    // The window grows: the picture with it.
    main->resize(main->size() + QSize(100, 0));
    // The new size may reach the view only through the event loop, so the comparison is repeated
    // until it holds or times out.
    QTRY_COMPARE(view->zoom(), fitted());
    // Another map is fitted too.
    main->loadPicture(writePicture("other.tga", 1000, 800));
    QCOMPARE(view->zoom(), fitted());
    QVERIFY(view->zoom() < 1);

    // Any other zoom ends the fitting.
    main->findChild<QAction *>("mnuZoomIn")->trigger();
    const double zoomed = view->zoom();
    // Zoom In goes from the fitted zoom, which may lie between two steps, to the next step above
    // it.
    QCOMPARE(zoomed, ZoomInFrom(fitted()));
    main->resize(main->size() + QSize(150, 0));
    // A wrong refit would come with later events, so they get time to arrive. A retried comparison
    // would pass at once and prove nothing.
    QTest::qWait(20);
    QCOMPARE(view->zoom(), zoomed);
}

// The tests create widgets, so this main sets up a full QApplication. The .moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
