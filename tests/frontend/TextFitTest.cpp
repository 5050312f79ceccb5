// Every window opened and every text measured with its widget's own font metrics (word wrap included):
// each text inside its widget, each widget inside its parent, no label under a sibling. CTest runs this
// at the scale factors 1 and 1.5.
#include "frontend/AboutDialog.h"
#include "frontend/ChangePathDialog.h"
#include "frontend/Dialogs.h"
#include "frontend/GameDirectory.h"
#include "frontend/HelpDialog.h"
#include "tests/common/QtGameFiles.h"
#include "frontend/LegendFrame.h"
#include "frontend/MainWindow.h"
#include "frontend/NotFoundDialog.h"
#include "frontend/FileSystem.h"
#include "frontend/ProgramEnd.h"
#include "frontend/ProgressDialog.h"
#include "frontend/survey/SurveyTotals.h"
#include "tests/common/OwnHome.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Builds each window of the front-end on a temporary game folder, shows it and collects every
// layout fault as a line of text, so that an empty list means a pass. The data rows carry
// functions that make or prepare a window; the test calls one, waits until the window is exposed
// and hands it to the fault search, which measures texts against the widgets' contents. Each row
// gets a fresh folder, home and main window, and a separate test checks the order of the labels in
// the about window. Fault lines name a widget by its object name, or by its class when it has
// none.
QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Only labels and buttons of any kind give a text; any other widget gives an empty one, which the
// caller takes as nothing to measure.
QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

// The room a text needs in a widget of that width, as the widget's font draws it.
QSize neededFor(const QWidget *widget, const QString &text)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const QRect room = widget->contentsRect();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // Vertical alignment is left out and the text put at the top, as only its size matters
        // here. Without word wrap the text keeps its full line width, so a label too narrow for it
        // shows up as a width fault; with wrap the text grows in height instead, and only a single
        // word wider than the label still exceeds the width.
        const int flags = int(label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                          (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // The height of 100000 stands for no limit, so that a wrapped text reports all its rows
        // and the caller can compare them with the real height.
        return metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size();
    }
    // A button's text also needs the frame of the button around it.
    return metrics.size(Qt::TextShowMnemonic, text) + QSize(4, 2);
}

// A text exactly as large as the room fits: 60 x 15 needed in 60 x 15 passes, 61 x 15 does not.
bool textFits(const QWidget *widget, const QString &text)
{
    const QSize needed = neededFor(widget, text);
    const QRect room = widget->contentsRect();
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// What does not fit in a shown window, one line per fault.
QStringList misfits(QWidget *window)
{
    QStringList faults;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // isVisibleTo leaves out widgets that are hidden on purpose, whose geometry may never have
        // been laid out. Child windows such as dialogs are skipped because their geometry is on
        // the screen, not within their parent.
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        const QWidget *parent = widget->parentWidget();
        // The picture scrolls inside its viewport; it is meant to leave it.
        if (widget->objectName() != QLatin1String("Picture1") && !parent->rect().contains(widget->geometry()))
            faults << nameOf(widget) + " outside " + nameOf(parent);
        const QString text = textOf(widget);
        if (!text.isEmpty() && !textFits(widget, text))
            faults << QStringLiteral("\"%1\" cut off in %2 (needs %3 x %4, has %5 x %6)")
                          .arg(text, nameOf(widget), QString::number(neededFor(widget, text).width()),
                               QString::number(neededFor(widget, text).height()),
                               QString::number(widget->contentsRect().width()),
                               QString::number(widget->contentsRect().height()));
        // Only labels go through the overlap check below; buttons and other widgets still count
        // there as siblings that may cover one.
        if (!qobject_cast<QLabel *>(widget))
            continue;
        // The text where the label draws it, in its parent's coordinates.
        const auto *label = qobject_cast<QLabel *>(widget);
        const QRect room = label->contentsRect();
        // The size is cut to the room, since a text too large for it is already reported above. A
        // text 40 wide, aligned right in a room 100 wide starting at 0, takes x 60 to 99; moving
        // it by the label's position gives coordinates comparable with the siblings' geometry.
        // Using the text and not the whole label lets a sibling overlap the label's blank part.
        const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                                neededFor(label, text).boundedTo(room.size()), room)
                                .translated(label->pos());
        for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (sibling != widget && sibling->isVisibleTo(window) && !sibling->isWindow() &&
                sibling->geometry().intersects(drawn))
                faults << nameOf(widget) + " under " + nameOf(sibling);
    }
    // The outline is drawn in by one pixel on each side, so a label has to stay clear of the line
    // itself and not merely inside it.
    if (const auto *legend = window->findChild<LegendFrame *>())
        for (const QLabel *label : legend->findChildren<QLabel *>())
            if (!legend->outline().adjusted(1, 1, -1, -1).contains(label->geometry()))
                faults << "\"" + label->text() + "\" touches the legend's outline";
    // Menus are closed and therefore skipped as windows above; their entries are measured against
    // the width each menu would ask for when opened.
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        if (main->menuBar()->sizeHint().width() > main->width())
            faults << "menu bar wider than the window";
        for (QMenu *menu : main->menuBar()->findChildren<QMenu *>())
            for (QAction *action : menu->actions())
                if (menu->fontMetrics().horizontalAdvance(action->text()) > menu->sizeHint().width())
                    faults << "\"" + action->text() + "\" cut off in its menu";
    }
    return faults;
}

} // namespace

// QtTest calls init before and cleanup after every data row, so a row may load pictures, add
// archives or change the game folder without affecting the next one.
class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWindowShowsItsTextsInFull_data();
    void everyWindowShowsItsTextsInFull();
    void aboutWindowNamesStandUnderTheirRoles();

private:
    // Members are destroyed in reverse order, so the window goes before the home and the folder it
    // was built on.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<testing_support::OwnHome> m_home;
    std::unique_ptr<MainWindow> m_main;
};

void TextFitTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QDir root(m_root->path());
    QVERIFY(root.mkpath("config") && root.mkpath("bin") && root.mkpath("game"));
    // Assignment alone would construct the new home before destroying the old one; the reset makes
    // the old destructor run first, so that it cannot undo what the new home has set up.
    m_home.reset();
    m_home = std::make_unique<testing_support::OwnHome>(m_root->path().toStdString());
    SetProgramDirectory(root.filePath("bin"));
    QVERIFY(WriteArchive(root.filePath("game/A.hpi"), {"Maps\\Big Lake.tnt"}));
    // Has to follow the new home, so that the setting is stored under the temporary folder.
    SaveGameDirectory(root.filePath("game"));
    // Both hooks are in place before the main window exists, so that messages and program ends
    // during its loading already reach these empty functions.
    SetMessageHook([](QWidget *, const MessageRequest &) {});
    SetProgramEndHook([](int) {});
    m_main = std::make_unique<MainWindow>();
    m_main->load();
}

void TextFitTest::cleanup()
{
    // The window goes first, while the hooks are still set, and takes with it the dialogs that
    // rows gave it as parent.
    m_main.reset();
    SetMessageHook({});
    SetProgramEndHook({});
    // No row sets closing steps itself; clearing them keeps any left by the window from outliving
    // it.
    SetClosingSteps({});
    m_root.reset();
}

using WindowMaker = std::function<QWidget *(MainWindow *)>;
// Lets QtTest store the functions in a data column. Each row wraps its lambda in WindowMaker
// explicitly, because the type streamed in must match the column's type.
Q_DECLARE_METATYPE(WindowMaker)

void TextFitTest::everyWindowShowsItsTextsInFull_data()
{
    // Data rows are built before init has run for any of them, so they hold functions: folder and
    // window are looked up only when the row runs.
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("main window at first") << WindowMaker([](MainWindow *main) -> QWidget * { return main; });
    QTest::newRow("main window with a picture") << WindowMaker([](MainWindow *main) -> QWidget * {
        const QString picture = ProgramDirectory() + "/shown.tga";
        WriteBytes(picture, TgaPicture(600, 700));
        main->loadPicture(picture);
        return main;
    });
    // The longest totals a survey leaves wrap the legend into more rows at the window's first size.
    QTest::newRow("main window with long totals") << WindowMaker([](MainWindow *main) -> QWidget * {
        main->findChild<LegendFrame *>()->showTotals(SurveyTotals::FromLines(
            R"({"key":"reclaimable","value":"1","report":"metal","cells":81300,"total":1234567})" "\n"
            R"({"key":"indestructible","value":"1","report":"metal","cells":24000,"total":7200000})" "\n"
            R"({"key":"category","value":"steamvents","report":"","cells":15,"total":15})" "\n"
            R"({"key":"reclaimable","value":"1","report":"energy","cells":123456,"total":98765432})" "\n"));
        return main;
    });
    // A map's facts with a long description, under the legend with long totals.
    QTest::newRow("main window with a map's facts") << WindowMaker([](MainWindow *main) -> QWidget * {
        // The description comes to 192 characters, 24 repeated eight times, enough to need
        // wrapping. The size of 40 x 40 agrees with the 1280 x 1280 cells of the map's header, at
        // 32 cells a unit.
        const QByteArray ota = "[GlobalHeader]\n{\nmissiondescription=" + QByteArray("Islands in a wide lake. ").repeated(8) +
                               ";\nplanet=Green Planet;\nnumplayers=2, 4, 6, 8, 10;\nsize=40 x 40;\n"
                               "minwindspeed=1000;\nmaxwindspeed=3000;\ntidalstrength=30;\nsolarstrength=22;\n"
                               "gravity=112;\nlavaworld=0;\nwaterdoesdamage=1;\nwaterdamage=30;\nmaxunits=1500;\n}\n";
        WriteArchiveFiles(ProgramDirectory() + "/../game/B.hpi",
                          {{"maps\\Wide Lake.tnt", TntHeaderStart(1280, 1280)}, {"maps\\Wide Lake.ota", ota}});
        // The archive was added after init had loaded the window, so the start-up runs again to
        // list its map. The lookup that follows takes the first match and needs that entry to
        // exist.
        main->startUp();
        main->mapList()->setCurrentItem(main->mapList()->findItems("Wide Lake", Qt::MatchExactly).first());
        main->findChild<LegendFrame *>()->showTotals(SurveyTotals::FromLines(
            R"({"key":"indestructible","value":"1","report":"metal","cells":24000,"total":7200000,"fairness":0.815})" "\n"
            R"({"key":"category","value":"steamvents","report":"","cells":15,"total":15,"fairness":0.5})" "\n"));
        return main;
    });
    // A game folder without maps: the note in place of the picture.
    QTest::newRow("main window without maps") << WindowMaker([](MainWindow *main) -> QWidget * {
        const QString empty = ProgramDirectory() + "/../a game folder without a single map in it";
        QDir().mkpath(empty);
        SaveGameDirectory(empty);
        main->startUp();
        return main;
    });
    QTest::newRow("single-map progress") << WindowMaker([](MainWindow *main) -> QWidget * {
        auto *progress = new ProgressDialog(ProgressDialog::Bars::Jobs, main);
        progress->showJob("Reclaimable Energy", 3, 4);
        return progress;
    });
    QTest::newRow("all-maps progress") << WindowMaker([](MainWindow *main) -> QWidget * {
        auto *progress = new ProgressDialog(ProgressDialog::Bars::MapsAndJobs, main);
        progress->showMap("The Pass of Long Names", 99, 100);
        progress->showJob("Reclaimable Energy", 4, 4);
        return progress;
    });
    QTest::newRow("not found") << WindowMaker([](MainWindow *main) -> QWidget * {
        // Made without a parent and then given one, so that the main window deletes it. The flags
        // are passed along because setParent without them would turn the dialog into a plain child
        // widget.
        auto *dialog = new NotFoundDialog;
        dialog->setParent(main, dialog->windowFlags());
        return dialog;
    });
    QTest::newRow("change path") << WindowMaker([](MainWindow *main) -> QWidget * { return new ChangePathDialog(main); });
    QTest::newRow("user guide") << WindowMaker([](MainWindow *main) -> QWidget * { return new HelpDialog(main); });
    QTest::newRow("about") << WindowMaker([](MainWindow *main) -> QWidget * { return new AboutDialog(main); });
}

void TextFitTest::everyWindowShowsItsTextsInFull()
{
    QFETCH(WindowMaker, make);
    QWidget *window = make(m_main.get());
    window->show();
    // Measuring waits for the window to be exposed, when its layout has given the widgets their
    // final sizes.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(misfits(window).join("\n"), QString());
    // Texts find their room inside the window the user has, never by widening it.
    if (window == m_main.get())
        QCOMPARE(window->width(), 726);
}

void TextFitTest::aboutWindowNamesStandUnderTheirRoles()
{
    AboutDialog about(nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QList<QLabel *> labels = about.findChildren<QLabel *>();
    QStringList roles;
    for (const char *role : {"Original concept", "Visual Interface", "Command line based core :"}) {
        // Gives null when no label has exactly this text, which the check after the call reports
        // with the role's name.
        auto byText = [&](const QString &text) {
            for (QLabel *label : labels)
                if (label->text() == text)
                    return label;
            return static_cast<QLabel *>(nullptr);
        };
        QLabel *roleLabel = byText(role);
        QVERIFY2(roleLabel, role);
        // Finds the nearest label that shares the role's left edge and starts at or beneath its
        // last pixel row. With a role at y 20 and 15 high, bottom() is 34, so a label at 35
        // counts; of several, the smallest y wins. Another role coming first would fail the check
        // for "The ".
        QLabel *below = nullptr;
        for (QLabel *label : labels)
            if (label != roleLabel && label->x() == roleLabel->x() && label->y() >= roleLabel->geometry().bottom() &&
                (!below || label->y() < below->y()))
                below = label;
        QVERIFY2(below && below->text().startsWith("The "), role);
    }
}

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
