/*
 * Checks the program's small windows: the splash and about windows that each show one picture, the
 * legend, and whether the captions of several dialogs fit their boxes. Each closing test runs the
 * window modally under a ModalScript. The script's step applies one Attempt (a click, a key or the
 * close box) and records whether the window is still visible. If it is, the step ends it with
 * done(0) so that exec returns. clippedCaptions measures label and radio-button captions in each
 * widget's own font against the room they have, and also flags labels that leave their parent or
 * overlap a visible sibling that is not a label.
 */
#include "UiTestSupport.h"

#include "frmAbout.h"
#include "frmAlgorithm.h"
#include "frmAnimationDelay.h"
#include "frmLegend.h"
#include "frmNew.h"
#include "frmNewWindow.h"
#include "frmSplash.h"
#include "frmStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using DialogTest::ModalScript;
using namespace UiTest;

namespace {

using Attempt = std::function<void(QWidget*)>;

// A click at a place of the window reaches whatever lies there, as the
// user's would.
void clickOnWindowAt(QWidget* window, QPoint at)
{
    // childAt returns the child at that point, or null where only the window lies. The point is
    // then mapped into the target's own coordinates.
    QWidget* under = window->childAt(at);
    QWidget* target = under ? under : window;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
}

Attempt clickAt(QPoint at)
{
    // Each Attempt helper wraps one user action as a function of the window under test, so a data
    // table can hold it.
    return [at](QWidget* w) { clickOnWindowAt(w, at); };
}

Attempt key(Qt::Key k)
{
    return [k](QWidget* w) { QTest::keyClick(w, k); };
}

Attempt character(char c)
{
    return [c](QWidget* w) { QTest::keyClick(w, c); };
}

Attempt deleteKey()
{
    return [](QWidget* w) { DialogTest::pressDeleteWithText(w); };
}

// The main window's colours at start-up.
const LegendColours startUpColours{.EntryClr = 0xFF0000, .ExitClr = 0x00FF00, .WallClr = 0x0000FF,
                                   .BlankClr = 0xFFFFFF, .PathClr = 0xFFFF00, .VisitedClr = 0xFF00FF};

// Builds the window named by which: "splash" gives an frmSplash, and any other name gives an
// frmAbout.
std::unique_ptr<PictureWindow> makeWindow(const QString& which)
{
    if (which == "splash") {
        auto splash = std::make_unique<frmSplash>();
        // Keep the timer out of the way of the check.
        splash->tnrTimer->stop();
        return splash;
    }
    return std::make_unique<frmAbout>();
}

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// A caption as it shows: an access key's "&" is drawn as an underline.
QString shownText(const QString& caption)
{
    QString shown = caption;
    // Each "&" and the character after it become that character. For example, "&New" shows as
    // "New" and "&&" as "&".
    shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return shown;
}

// Every caption of the window that its box cuts short, with the width it
// needs and the width it has.
QStringList clippedCaptions(const QWidget& window)
{
    QStringList clipped;
    // check reports a caption whose drawn width in the box's font exceeds room pixels, giving both
    // widths in the message.
    auto check = [&clipped](const QWidget* box, const QString& caption, int room) {
        const int needed = box->fontMetrics().horizontalAdvance(shownText(caption));
        if (needed > room)
            clipped << QStringLiteral("%1 needs %2, has %3").arg(shownText(caption)).arg(needed).arg(room);
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A label's room is the width of its contents rectangle.
        check(label, label->text(), label->contentsRect().width());
        // A label may not win its room by running past its window or over
        // the control beside it.
        const QWidget* parent = label->parentWidget();
        if (!parent->rect().contains(label->geometry()))
            clipped << QStringLiteral("%1 reaches past its window").arg(shownText(label->text()));
        // Only the label's direct siblings are compared, and other labels are skipped, so two
        // overlapping labels pass.
        for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != label && !qobject_cast<const QLabel*>(sibling) && sibling->isVisibleTo(parent)
                && sibling->geometry().intersects(label->geometry()))
                clipped << QStringLiteral("%1 runs into %2").arg(shownText(label->text()), sibling->objectName());
        }
    }
    for (const QRadioButton* option : window.findChildren<QRadioButton*>()) {
        // The round mark and the gap after it come before the caption.
        const int mark = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option)
                       + option->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option);
        // A radio button's room is its width less the round mark and the gap after it.
        check(option, option->text(), option->width() - mark);
    }
    return clipped;
}

} // namespace

// Attempt and WindowMaker must be metatypes to serve as QTest data columns.
Q_DECLARE_METATYPE(Attempt)
Q_DECLARE_METATYPE(WindowMaker)

class tst_SmallWindows : public QObject {
    Q_OBJECT
private slots:
    void pictureWindowsAsDesigned_data();
    void pictureWindowsAsDesigned();
    void theSplashClosesByItsTimer();
    void pictureWindowsCloseOnAClickOrACharacter_data();
    void pictureWindowsCloseOnAClickOrACharacter();

    void legendShowsTheColoursInOrder();
    void legendCloses_data();
    void legendCloses();

    void noCaptionIsCutShort_data();
    void noCaptionIsCutShort();
};

void tst_SmallWindows::pictureWindowsAsDesigned_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("splash") << "splash";
    QTest::newRow("about") << "about";
}

void tst_SmallWindows::pictureWindowsAsDesigned()
{
    QFETCH(QString, which);
    auto w = makeWindow(which);
    QCOMPARE(w->objectName(), which == "splash" ? QString("frmSplash") : QString("frmAbout"));
    // The window is two pixels narrower and one shorter than its 380 by 200 picture, so the
    // sampled points stop at (377, 198).
    QCOMPARE(w->size(), QSize(378, 199));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = w->screen()->availableGeometry();
    // The centre must match the available screen area's centre to within one pixel, which lets the
    // odd height round either way.
    QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);

    // The 380 by 200 picture, unscaled from the top left corner.
    const QImage picture(":/splash.png");
    QCOMPARE(picture.size(), QSize(380, 200));
    QCOMPARE(picture.depth() >= 24, true);
    const QImage shown = w->grab().toImage();
    // Each sampled pixel of the grabbed window must match the picture at the same point.
    for (const QPoint at : {QPoint(0, 0), QPoint(60, 70), QPoint(300, 100), QPoint(377, 198)})
        QCOMPARE(QColor(shown.pixel(at)), QColor(picture.pixel(at)));
}

void tst_SmallWindows::theSplashClosesByItsTimer()
{
    frmSplash splash;
    QCOMPARE(splash.tnrTimer->interval(), 1000);
    QElapsedTimer clock;
    clock.start();
    // After 5 seconds this ends the loop with 99, so a splash whose timer never closes it fails
    // instead of hanging.
    QTimer::singleShot(5000, &splash, [&splash] { splash.done(99); });
    const int result = splash.exec();
    QVERIFY(result != 99);
    // At least 900 ms must pass, a little under the 1000 ms interval, so a window that closed at
    // once fails.
    QVERIFY(clock.elapsed() >= 900);
    QVERIFY(!splash.isVisible());
}

void tst_SmallWindows::pictureWindowsCloseOnAClickOrACharacter_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<bool>("closes");
    const struct {
        const char* what;
        Attempt attempt;
        bool closes;
    } attempts[] = {
        {"click", clickAt(QPoint(100, 100)), true},
        {"a letter", character('z'), true},
        {"a digit", character('7'), true},
        {"Enter", key(Qt::Key_Return), true},
        {"Escape", key(Qt::Key_Escape), true},
        {"arrow", key(Qt::Key_Left), false},
        {"function key", key(Qt::Key_F2), false},
        {"Shift alone", key(Qt::Key_Shift), false},
        {"Delete", deleteKey(), false},
    };
    // Every attempt runs on both windows, giving 18 data rows with names like "splash, click".
    for (const char* which : {"splash", "about"}) {
        for (const auto& a : attempts)
            QTest::addRow("%s, %s", which, a.what) << QString(which) << a.attempt << a.closes;
    }
}

void tst_SmallWindows::pictureWindowsCloseOnAClickOrACharacter()
{
    QFETCH(QString, which);
    QFETCH(Attempt, attempt);
    QFETCH(bool, closes);
    auto w = makeWindow(which);
    bool openAfter = false;
    ModalScript script;
    // The step applies only to the window under test and runs while exec is blocking.
    script.step([&w](QWidget* modal) { return modal == w.get(); },
                [&](QWidget* modal) {
                    attempt(modal);
                    openAfter = modal->isVisible();
                    // If the attempt left the window open, done(0) ends exec so the test can go
                    // on.
                    if (openAfter)
                        w->done(0);
                });
    w->exec();
    // finished shows that the step ran, so openAfter was really set.
    QVERIFY(script.finished());
    QCOMPARE(openAfter, !closes);
}

void tst_SmallWindows::legendShowsTheColoursInOrder()
{
    frmLegend legend(startUpColours);
    QCOMPARE(legend.windowTitle(), QString("Legend"));
    QCOMPARE(legend.size(), QSize(117, 193));
    QVERIFY(!(legend.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // Captions and swatch colours are expected in this order. The colours read the start-up values
    // with red in the low byte: EntryClr 0xFF0000 shows as (0, 0, 255), and PathClr 0xFFFF00 as
    // (0, 255, 255).
    const struct {
        const char* caption;
        QColor colour;
    } rows[] = {
        {"Entry Point", QColor(0, 0, 255)},  {"Exit Point", QColor(0, 255, 0)},
        {"Wall Point", QColor(255, 0, 0)},   {"Blank Point", QColor(255, 255, 255)},
        {"Path Point", QColor(0, 255, 255)}, {"Visited Point", QColor(255, 0, 255)},
    };
    const QImage shown = legend.grab().toImage();
    for (int i = 0; i < 6; ++i) {
        QFrame* swatch = legend.picLegend[std::size_t(i)];
        QLabel* caption = legend.lblText[std::size_t(i)];
        QCOMPARE(caption->text(), QString(rows[i].caption));
        // Rows step by 30.4 pixels, rounded per row. For row 2 the swatch is at y round(72.8) = 73
        // and the caption at round(76.8) = 77.
        QCOMPARE(swatch->geometry(), QRect(8, qRound(12 + 30.4 * i), 21, 21));
        QCOMPARE(caption->pos(), QPoint(48, qRound(16 + 30.4 * i)));
        // No caption is cut short, whatever the system's font.
        QVERIFY(QFontMetrics(caption->font()).horizontalAdvance(caption->text()) <= caption->width());
        QCOMPARE(QColor(shown.pixel(swatch->geometry().center())), rows[i].colour);
    }
}

void tst_SmallWindows::legendCloses_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<bool>("closes");
    // Clicks on the window's background close the legend, while clicks on a swatch or a caption do
    // not.
    QTest::newRow("click beside the rows") << clickAt(QPoint(110, 5)) << true;
    QTest::newRow("click between swatch and caption") << clickAt(QPoint(38, 60)) << true;
    QTest::newRow("click on a swatch") << Attempt([](QWidget* w) {
        QTest::mouseClick(static_cast<frmLegend*>(w)->picLegend[1], Qt::LeftButton);
    }) << false;
    QTest::newRow("click on a caption") << Attempt([](QWidget* w) {
        QTest::mouseClick(static_cast<frmLegend*>(w)->lblText[4], Qt::LeftButton);
    }) << false;
    QTest::newRow("click right of a caption's text") << Attempt([](QWidget* w) {
        // The click lands 3 pixels past where the caption's text ends, measured from the label's
        // left edge in its font, and this click is expected to close the window.
        const QLabel* caption = static_cast<frmLegend*>(w)->lblText[1];
        const int textEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        clickOnWindowAt(w, QPoint(textEnd + 3, caption->geometry().center().y()));
    }) << true;
    QTest::newRow("a letter") << character('q') << true;
    QTest::newRow("an arrow") << key(Qt::Key_Down) << false;
    QTest::newRow("Delete") << deleteKey() << false;
    QTest::newRow("the close box") << Attempt([](QWidget* w) { DialogTest::closeByCloseBox(w); }) << true;
}

void tst_SmallWindows::legendCloses()
{
    QFETCH(Attempt, attempt);
    QFETCH(bool, closes);
    frmLegend legend(startUpColours);
    bool openAfter = false;
    ModalScript script;
    script.on<frmLegend>([&](frmLegend* d) {
        // The handler runs on the legend once exec shows it.
        attempt(d);
        openAfter = d->isVisible();
        if (openAfter)
            d->done(0);
    });
    legend.exec();
    QVERIFY(script.finished());
    QCOMPARE(openAfter, !closes);
}

void tst_SmallWindows::noCaptionIsCutShort_data()
{
    QTest::addColumn<WindowMaker>("make");
    // These are static, so the frmNew and the maze used by the makers outlive this data function
    // and are still alive when the rows run.
    static frmNew newMaze;
    static std::shared_ptr<objMaze> maze = std::make_shared<objMaze>();
    // Each maker builds its window only when its row runs in noCaptionIsCutShort.
    QTest::newRow("New Maze") << WindowMaker([] { return std::make_unique<frmNewWindow>(newMaze, nullptr); });
    QTest::newRow("Set Animation Delay") << WindowMaker([] {
        // The animation delay window is given a function that reports a delay of 200.
        return std::make_unique<frmAnimationDelay>([] { return std::int16_t(200); });
    });
    QTest::newRow("Legend") << WindowMaker([] { return std::make_unique<frmLegend>(startUpColours); });
    // frmStatus is checked once with SetLabel(true) and once with SetLabel(false).
    for (const bool solved : {true, false}) {
        QTest::addRow("Status, %s", solved ? "solution" : "no solution") << WindowMaker([solved] {
            auto status = std::make_unique<frmStatus>();
            status->SetLabel(solved);
            return status;
        });
    }
    QTest::newRow("Search Algorithm") << WindowMaker([] { return std::make_unique<frmAlgorithm>(maze); });
}

void tst_SmallWindows::noCaptionIsCutShort()
{
    QFETCH(WindowMaker, make);
    const std::unique_ptr<QWidget> window = make();
    const QStringList clipped = clippedCaptions(*window);
    // On failure, the message lists every caption that is cut short, with its needed and available
    // widths.
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

// The widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_SmallWindows)
#include "tst_SmallWindows.moc"
