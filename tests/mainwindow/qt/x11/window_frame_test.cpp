// The frames that the window manager gives the program's windows: a title bar with the
// caption and a close box only, no resizing, minimising or maximising, no icon in the frame,
// no task-bar button; requests to minimise, maximise or fill the screen, which a task bar
// or a pager may still send, are undone; a box's title is shown whole. Run under each window
// manager of scripts/x11-session.sh.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "infowindows/qt/about_and_help.h"
#include "mainwindow/qt/message_boxes.h"
#include "tests/mainwindow/qt/window_fixture.h"
#include "tests/mainwindow/qt/x11/x11_frame.h"
#include "toolkit/qt/dialog_font.h"

using namespace bastrel;
using namespace bastrel::testing;

namespace {

enum class Shown { mainWindow, about, help, messageBox };

// The median of each channel over a row of the image.
QRgb rowMedian(const QImage& image, int y) {
    std::vector<int> red, green, blue;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        red.push_back(qRed(pixel));
        green.push_back(qGreen(pixel));
        blue.push_back(qBlue(pixel));
    }
    const auto median = [](std::vector<int>& channel) {
        std::nth_element(channel.begin(), channel.begin() + channel.size() / 2, channel.end());
        return channel[channel.size() / 2];
    };
    return qRgb(median(red), median(green), median(blue));
}

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Pixels of the title bar that stand out from the bar's own colour of their row, in the
// columns [left, right).
int picturePixels(const QImage& bar, int left, int right) {
    int count = 0;
    for (int y = 0; y < bar.height(); ++y) {
        const QRgb background = rowMedian(bar, y);
        for (int x = left; x < std::min(right, bar.width()); ++x) {
            count += distance(bar.pixel(x, y), background) > 60 ? 1 : 0;
        }
    }
    return count;
}

// The columns of the title bar that hold the caption: the run of marked columns around the
// middle, taken from a bar in which the caption stands alone in the middle.
std::pair<int, int> captionColumns(const QImage& bar) {
    std::vector<bool> marked(static_cast<std::size_t>(bar.width()), false);
    for (int y = 0; y < bar.height(); ++y) {
        const QRgb background = rowMedian(bar, y);
        for (int x = 0; x < bar.width(); ++x) {
            if (distance(bar.pixel(x, y), background) > 60) {
                marked[static_cast<std::size_t>(x)] = true;
            }
        }
    }
    // Letters lie closer together than this; the buttons lie farther off.
    const int gap = std::max(6, bar.height() / 3);
    int first = -1;
    int last = -1;
    const int middle = bar.width() / 2;
    for (int x = middle; x >= 0 && (first < 0 || first - x <= gap); --x) {
        if (marked[static_cast<std::size_t>(x)]) {
            first = x;
        }
    }
    for (int x = middle; x < bar.width() && (last < 0 || x - last <= gap); ++x) {
        if (marked[static_cast<std::size_t>(x)]) {
            last = x;
        }
    }
    return {first, last};
}

// Whether the pixels of `part` stand somewhere in `image` at the same rows.
bool showsPart(const QImage& image, const QImage& part) {
    if (part.height() != image.height()) {
        return false;
    }
    for (int left = 0; left + part.width() <= image.width(); ++left) {
        bool same = true;
        for (int y = 0; y < part.height() && same; ++y) {
            for (int x = 0; x < part.width() && same; ++x) {
                same = distance(image.pixel(left + x, y), part.pixel(x, y)) <= 24;
            }
        }
        if (same) {
            return true;
        }
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Shown)

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (x11::connection() == nullptr) {
            QSKIP("not on an X display");
        }
        useDialogFont();
        std::filesystem::current_path(folder_.root());
    }
    void init() {
        fixture_.create();
        fixture_.window->show();
        QVERIFY(x11::managed(*fixture_.window));
    }
    void cleanup() { fixture_.window.reset(); }

    void frameHasCaptionAndCloseBoxOnly_data() {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("Form1") << Shown::mainWindow;
        QTest::newRow("Form2") << Shown::about;
        QTest::newRow("Form3") << Shown::help;
        QTest::newRow("message box") << Shown::messageBox;
    }
    void frameHasCaptionAndCloseBoxOnly() {
        QFETCH(Shown, shown);
        QStringList actions;
        QStringList states;
        QImage bar;
        whileShown(shown, [&](QWidget& window) {
            if (!x11::managed(window)) {
                return;
            }
            const xcb_window_t id = x11::windowOf(window);
            actions = x11::atomNames(id, "_NET_WM_ALLOWED_ACTIONS");
            states = x11::atomNames(id, "_NET_WM_STATE");
            bar = x11::titleBar(window);
        });
        QVERIFY2(!actions.isEmpty(), "the window manager did not take the window on");
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions.join(' ')));
        QVERIFY2(actions.contains("_NET_WM_ACTION_MOVE"), qPrintable(actions.join(' ')));
        for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
            QVERIFY2(!actions.contains(refused),
                     qPrintable(QString(refused) + " in " + actions.join(' ')));
        }
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(states.join(' ')));
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(states.join(' ')));

        // No icon at the left end of the title bar, where window managers draw it: the bar
        // shows only its own colour there.
        QVERIFY(bar.height() > 8);
        const int pictures = picturePixels(bar, 4, bar.height());
        QVERIFY2(pictures == 0, qPrintable(QString("%1 pixels of a picture at the title bar's "
                                                   "left end")
                                               .arg(pictures)));
    }

    // Window managers give the focus back to a window that skips the task bar only when
    // asked: a box or an information window that closes hands the activation to its owner.
    void closingAWindowActivatesItsOwner_data() {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("Form2") << Shown::about;
        QTest::newRow("Form3") << Shown::help;
        QTest::newRow("message box") << Shown::messageBox;
    }
    void closingAWindowActivatesItsOwner() {
        QFETCH(Shown, shown);
        const xcb_window_t owner = x11::windowOf(*fixture_.window);
        QVERIFY(QTest::qWaitFor([&] { return x11::activeWindow() == owner; }, 10000));
        bool wasActive = false;
        whileShown(shown, [&](QWidget& window) {
            wasActive = x11::managed(window) &&
                        QTest::qWaitFor(
                            [&] { return x11::activeWindow() == x11::windowOf(window); }, 10000);
        });
        QVERIFY2(wasActive, "the window shown was not activated");
        QVERIFY2(QTest::qWaitFor([&] { return x11::activeWindow() == owner; }, 10000),
                 "the main window did not get the activation back");
        QTRY_VERIFY(fixture_.window->isActiveWindow());
    }

    void minimisingMaximisingAndFillingTheScreenAreUndone_data() {
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QString>("request");
        for (const auto& [name, shown] :
             {std::pair{"Form1", Shown::mainWindow}, std::pair{"Form2", Shown::about}}) {
            for (const char* request : {"minimise", "maximise", "fill the screen"}) {
                QTest::addRow("%s, %s", name, request) << shown << QString(request);
            }
        }
    }
    void minimisingMaximisingAndFillingTheScreenAreUndone() {
        QFETCH(Shown, shown);
        QFETCH(QString, request);
        QWidget* window = shown == Shown::about ? (fixture_.window->infoWindows().showAbout(),
                                                   fixture_.window->infoWindows().about())
                                                : fixture_.window.get();
        QVERIFY(x11::managed(*window));
        const QSize size = window->size();
        const xcb_window_t id = x11::windowOf(*window);
        constexpr std::uint32_t add = 1;
        constexpr std::uint32_t fromPager = 2;  // as a task bar or a pager asks
        if (request == "minimise") {
            constexpr std::uint32_t iconic = 3;
            x11::sendToWindowManager(id, "WM_CHANGE_STATE", {iconic});
        } else if (request == "maximise") {
            x11::sendToWindowManager(id, "_NET_WM_STATE",
                                     {add, x11::atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                      x11::atom("_NET_WM_STATE_MAXIMIZED_HORZ"), fromPager});
        } else {
            x11::sendToWindowManager(id, "_NET_WM_STATE",
                                     {add, x11::atom("_NET_WM_STATE_FULLSCREEN"), 0, fromPager});
        }
        // A later request that shows when the window manager has come to it: by then it has
        // dealt with the one before.
        x11::sendToWindowManager(id, "_NET_WM_STATE",
                                 {add, x11::atom("_NET_WM_STATE_ABOVE"), 0, fromPager});
        QVERIFY(QTest::qWaitFor(
            [&] { return x11::atomNames(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"); },
            10000));

        const auto backAsItWas = [&] {
            const QStringList states = x11::atomNames(id, "_NET_WM_STATE");
            return x11::viewable(id) && x11::wmState(id) == 1 &&
                   !states.contains("_NET_WM_STATE_HIDDEN") &&
                   !states.contains("_NET_WM_STATE_FULLSCREEN") &&
                   !states.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
                   !states.contains("_NET_WM_STATE_MAXIMIZED_HORZ") && window->size() == size &&
                   (window->windowState() & ~Qt::WindowActive) == Qt::WindowNoState;
        };
        QVERIFY2(QTest::qWaitFor(backAsItWas, 10000),
                 qPrintable(QString("WM_STATE %1, states %2, %3 x %4")
                                .arg(x11::wmState(id))
                                .arg(x11::atomNames(id, "_NET_WM_STATE").join(' '))
                                .arg(window->width())
                                .arg(window->height())));
    }

    // The box is as wide as its title needs: the title is drawn as whole as in a box made
    // wide by a long text.
    void boxTitleIsShownWhole_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("question");
        QTest::newRow("run error") << "Ошибка Переполнение 6"
                                   << "Обшибочка вышла" << false;
        QTest::newRow("drive") << "Ошибочка! Диск [/]"
                               << "Что-то с дисками" << false;
        QTest::newRow("question") << "Вы действительно хотите этого?"
                                  << "Ответь!" << true;
        QTest::newRow("program error") << "Ошибка 5"
                                       << "Bastrel" << false;
    }
    void boxTitleIsShownWhole() {
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        QFETCH(bool, question);
        const auto barOf = [&](const QString& text) {
            QImage bar;
            prompt_ = text;
            title_ = title;
            style_ = question ? confirmationStyle : errorStyle;
            // Both bars as the window manager draws the title bar of the active window.
            whileShown(Shown::messageBox, [&](QWidget& box) {
                if (x11::managed(box) &&
                    QTest::qWaitFor([&] { return x11::activeWindow() == x11::windowOf(box); },
                                    10000)) {
                    QTest::qWait(100);
                    bar = x11::titleBar(box);
                }
            });
            return bar;
        };
        const QImage wide = barOf(prompt + QString(" ").repeated(2) + QString("x").repeated(120));
        const QImage tested = barOf(prompt);
        QVERIFY(!wide.isNull() && !tested.isNull());
        const auto [first, last] = captionColumns(wide);
        QVERIFY2(first > 0 && last > first, "no caption in the middle of the wide box's title bar");
        const QImage caption = wide.copy(first, 0, last - first + 1, wide.height());
        QVERIFY2(showsPart(tested, caption),
                 qPrintable(QString("the title bar of a box %1 px wide does not show the caption "
                                    "%2 px wide whole")
                                .arg(tested.width())
                                .arg(caption.width())));
    }

private:
    // Shows the window, hands it to `look` while it is shown, and closes it again unless it
    // is the main window.
    void whileShown(Shown shown, const std::function<void(QWidget&)>& look) {
        InfoWindows& info = fixture_.window->infoWindows();
        switch (shown) {
            case Shown::mainWindow:
                look(*fixture_.window);
                return;
            case Shown::about:
                info.showAbout();
                look(*info.about());
                info.closeAll();
                return;
            case Shown::help:
                info.showHelp();
                look(*info.help());
                info.closeAll();
                return;
            case Shown::messageBox: {
                bool looked = false;
                QTimer finder;
                connect(&finder, &QTimer::timeout, this, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (box == nullptr || !box->isVisible() || looked) {
                        return;
                    }
                    looked = true;
                    finder.stop();
                    look(*box);
                    box->reject();
                });
                finder.start(20);
                ModalMessageBoxes boxes(fixture_.window.get());
                const QByteArray prompt = prompt_.toUtf8();
                const QByteArray title = title_.toUtf8();
                boxes.messageBox(prompt.toStdString(), title.toStdString(), style_);
                QVERIFY(looked);
                return;
            }
        }
    }

    TempFolder folder_;
    QtWindowFixture fixture_;
    QString prompt_ = QStringLiteral("Вы действительно хотите этого?");
    QString title_ = QStringLiteral("Ответь!");
    MessageStyle style_ = confirmationStyle;
};

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
