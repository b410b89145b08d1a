// The waiter of the Qt window: the window lives while a call is waited for, input waits for
// its turn, Escape gives up, the menu works.
#include "mainwindow/qt/wait_pump.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

#include "mainwindow/form/blocking_call.h"
#include "tests/support/gate.h"

namespace bastrel {

namespace {

using namespace std::chrono_literals;

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int count = 0;
    std::function<bool(QEvent*)> counts = [](QEvent*) { return true; };

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && counts(event)) {
            ++count;
        }
        return false;
    }

private:
    QEvent::Type type_;
};

}  // namespace

class WindowWaiterTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void callThatReturnsAtOnceHandlesNoEvent();
    void windowPaintsAndTimersRunDuringAWait();
    void busyCursorShowsAfterHalfASecond();
    void inputAndHandlersWaitAndComeAfterInTheirOrder();
    void escapeGivesTheWaitUp();
    void limitCountsUntilTheCallAnswers_data();
    void limitCountsUntilTheCallAnswers();
    void menuWorksDuringAWait();
    void endingTheProgramDuringAWaitHidesTheWindows();
    void aSecondEndDuringTheFirstEndsTheProcessOnce();

private:
    // Runs the action once, from a timer, when a wait has lasted `after`.
    void duringTheWait(std::function<void()> action, std::chrono::milliseconds after = 30ms);
    WaitEnd waitAtTheGate(std::optional<std::chrono::milliseconds> limit = std::nullopt);

    form::WaitPolicy& waiter() { return windowWaiter(); }

    std::unique_ptr<QMainWindow> window_;
    QLineEdit* edit_ = nullptr;
    QPushButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* item_ = nullptr;
    std::unique_ptr<testing::SharedGate> gate_;
    std::unique_ptr<QTimer> watch_;
    QStringList log_;
};

void WindowWaiterTest::init() {
    window_ = std::make_unique<QMainWindow>();
    auto* client = new QWidget(window_.get());
    auto* layout = new QVBoxLayout(client);
    edit_ = new QLineEdit(client);
    button_ = new QPushButton(QStringLiteral("Go"), client);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    window_->setCentralWidget(client);
    menu_ = window_->menuBar()->addMenu(QStringLiteral("Menu"));
    item_ = menu_->addAction(QStringLiteral("Item"));
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { log_ << text; });
    connect(button_, &QPushButton::clicked, this, [this] { log_ << "click"; });
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    gate_ = std::make_unique<testing::SharedGate>();
    log_.clear();
}

void WindowWaiterTest::cleanup() {
    watch_.reset();
    gate_.reset();
    window_.reset();
    waiter().setProcessEnd({});
    QCoreApplication::processEvents();
}

void WindowWaiterTest::duringTheWait(std::function<void()> action,
                                     std::chrono::milliseconds after) {
    watch_ = std::make_unique<QTimer>();
    auto waited = std::make_shared<QElapsedTimer>();
    connect(watch_.get(), &QTimer::timeout, this, [this, waited, after, action] {
        if (!waiter().waiting()) {
            return;
        }
        if (!waited->isValid()) {
            waited->start();
        }
        if (waited->elapsed() >= after.count()) {
            watch_->stop();
            action();
        }
    });
    watch_->start(5);
}

WaitEnd WindowWaiterTest::waitAtTheGate(std::optional<std::chrono::milliseconds> limit) {
    BlockingCall<int> call([gate = gate_->shared()] {
        gate->pass();
        return 0;
    });
    return waiter().wait(call.pending(), limit);
}

void WindowWaiterTest::callThatReturnsAtOnceHandlesNoEvent() {
    bool timerRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    BlockingCall<int> call([] { return 5; });

    QCOMPARE(waiter().wait(call.pending(), std::nullopt), WaitEnd::done);

    QCOMPARE(call.take(), 5);
    QVERIFY(!timerRan);
    QTRY_VERIFY(timerRan);
}

void WindowWaiterTest::windowPaintsAndTimersRunDuringAWait() {
    EventCounter paints(edit_, QEvent::Paint);
    paints.counts = [this](QEvent*) { return waiter().waiting(); };
    int ticksDuringTheWait = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (waiter().waiting()) {
            ++ticksDuringTheWait;
            edit_->update();
        }
    });
    ticker.start(10);
    BlockingCall<int> call([] {
        std::this_thread::sleep_for(300ms);
        return 1;
    });

    QCOMPARE(waiter().wait(call.pending(), std::nullopt), WaitEnd::done);

    QVERIFY(ticksDuringTheWait > 0);
    QVERIFY(paints.count > 0);
}

void WindowWaiterTest::busyCursorShowsAfterHalfASecond() {
    std::vector<std::pair<int, std::optional<Qt::CursorShape>>> seen;
    const auto look = [&](int when) {
        QTimer::singleShot(when, this, [&seen, when] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.emplace_back(when, cursor ? std::optional(cursor->shape()) : std::nullopt);
        });
    };
    look(250);
    look(750);
    BlockingCall<int> call([] {
        std::this_thread::sleep_for(1000ms);
        return 1;
    });

    QCOMPARE(waiter().wait(call.pending(), std::nullopt), WaitEnd::done);

    QCOMPARE(seen.size(), std::size_t{2});
    QCOMPARE(seen[0].second, std::optional<Qt::CursorShape>());
    QCOMPARE(seen[1].second, std::optional(Qt::BusyCursor));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// Keys, a click and a handler that come during the wait reach nothing until it ends; then
// each comes in its order, and input that follows at once comes behind them.
void WindowWaiterTest::inputAndHandlersWaitAndComeAfterInTheirOrder() {
    QString textDuringTheWait = QStringLiteral("unseen");
    QStringList logDuringTheWait = {QStringLiteral("unseen")};
    duringTheWait([&] {
        QTest::keyClick(edit_, Qt::Key_A);
        QTest::keyClick(edit_, Qt::Key_B);
        waiter().runOrHold([this] { log_ << "handler"; });
        QTest::mouseClick(button_, Qt::LeftButton);
        QTest::keyClick(edit_, Qt::Key_C);
        textDuringTheWait = edit_->text();
        logDuringTheWait = log_;
        (*gate_)->open();
    });

    QCOMPARE(waitAtTheGate(), WaitEnd::done);

    QCOMPARE(textDuringTheWait, QString());
    QCOMPARE(logDuringTheWait, QStringList());
    QCOMPARE(log_, QStringList());
    QTest::keyClick(edit_, Qt::Key_D);
    QCOMPARE(log_, QStringList());
    const QStringList expected = {"a", "ab", "handler", "click", "abc", "abcd"};
    QTRY_COMPARE(log_, expected);
    waiter().runOrHold([this] { log_ << "at once"; });
    QCOMPARE(log_.back(), QStringLiteral("at once"));
}

void WindowWaiterTest::escapeGivesTheWaitUp() {
    EventCounter escapes(edit_, QEvent::KeyPress);
    QElapsedTimer waited;
    waited.start();
    duringTheWait([this] { QTest::keyClick(edit_, Qt::Key_Escape); });

    QCOMPARE(waitAtTheGate(), WaitEnd::givenUp);

    QVERIFY((*gate_)->reached(0ms));
    QCoreApplication::processEvents();
    QCOMPARE(escapes.count, 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void WindowWaiterTest::limitCountsUntilTheCallAnswers_data() {
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<int>("limit");  // milliseconds, 0 for none
    QTest::addColumn<bool>("answers");
    QTest::addColumn<WaitEnd>("end");
    // The call takes 200 ms, or (without an answer, no window) until the test ends.
    QTest::newRow("no answer within the limit") << true << 50 << false << WaitEnd::timedOut;
    QTest::newRow("answered, then slow") << true << 50 << true << WaitEnd::done;
    QTest::newRow("no limit") << true << 0 << false << WaitEnd::done;
    QTest::newRow("no window, no answer") << false << 0 << false << WaitEnd::timedOut;
    QTest::newRow("no window, answered, then slow") << false << 0 << true << WaitEnd::done;
}

void WindowWaiterTest::limitCountsUntilTheCallAnswers() {
    QFETCH(bool, windowShown);
    QFETCH(int, limit);
    QFETCH(bool, answers);
    QFETCH(WaitEnd, end);
    if (!windowShown) {
        window_->hide();
    }
    const bool hangs = !windowShown && !answers;
    BlockingCall<int> call([answers, hangs, gate = gate_->shared()](CallProgress& progress) {
        if (answers) {
            progress.markAnswered();
        }
        if (hangs) {
            gate->pass();
        } else {
            std::this_thread::sleep_for(200ms);
        }
        return 1;
    });
    QElapsedTimer waited;
    waited.start();

    const WaitEnd got =
        waiter().wait(call.pending(),
                      limit == 0 ? std::nullopt : std::optional(std::chrono::milliseconds(limit)));

    QCOMPARE(got, end);
    if (hangs) {
        QVERIFY(waited.elapsed() >= form::WaitPolicy::unattendedLimit.count());
    }
}

// Exit must be reachable while a call hangs: the menu bar and its menu take their input.
void WindowWaiterTest::menuWorksDuringAWait() {
    bool triggeredDuringTheWait = false;
    connect(item_, &QAction::triggered, this, [&] {
        triggeredDuringTheWait = waiter().waiting();
        (*gate_)->open();
    });
    duringTheWait([this] {
        QMenuBar* bar = window_->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu_->menuAction()).center());
        QVERIFY(menu_->isVisible());
        QTest::mouseClick(menu_, Qt::LeftButton, {}, menu_->actionGeometry(item_).center());
    });

    QCOMPARE(waitAtTheGate(), WaitEnd::done);

    QVERIFY(triggeredDuringTheWait);
}

void WindowWaiterTest::endingTheProgramDuringAWaitHidesTheWindows() {
    bool windowShownAtTheEnd = true;
    waiter().setProcessEnd([&] { windowShownAtTheEnd = window_->isVisible(); });
    duringTheWait([this] { waiter().endProgramDuringWait(); });

    QCOMPARE(waitAtTheGate(), WaitEnd::givenUp);

    QVERIFY(!windowShownAtTheEnd);
}

// Exit and the close box may both come while the windows are taken down: the second end
// waits for nothing and ends nothing twice. After the wait a new end is one again.
void WindowWaiterTest::aSecondEndDuringTheFirstEndsTheProcessOnce() {
    int processEnds = 0;
    waiter().setProcessEnd([&] { ++processEnds; });
    duringTheWait([this] {
        QTimer::singleShot(0, this, [this] { waiter().endProgramDuringWait(); });
        waiter().endProgramDuringWait();
    });

    QCOMPARE(waitAtTheGate(), WaitEnd::givenUp);

    QCOMPARE(processEnds, 1);
    gate_ = std::make_unique<testing::SharedGate>();
    duringTheWait([this] { waiter().endProgramDuringWait(); });
    QCOMPARE(waitAtTheGate(), WaitEnd::givenUp);
    QCOMPARE(processEnds, 2);
}

}  // namespace bastrel

QTEST_MAIN(bastrel::WindowWaiterTest)
#include "window_waiter_test.moc"
