#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>

#include "bastrel_resources.h"
#include "info_windows.h"
#include "layout.h"
#include "message_boxes.h"
#include "progress_label.h"
#include "screen_reader.h"
#include "tool_window_frame.h"
#include "views/button_views.h"
#include "views/caption_views.h"
#include "views/frame_view.h"
#include "views/list_views.h"
#include "views/text_views.h"
#include "window_waiter.h"

namespace bastrel {

namespace {

QRect pixelRect(const form::ControlPlace& place) {
    return {form::pixelsOf(place.left), form::pixelsOf(place.top), form::pixelsOf(place.width),
            form::pixelsOf(place.height)};
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The program around the form: boxes owned by the main window, the event loop, the
// information windows and the end of the program.
class MainWindow::Shell : public form::Shell {
public:
    explicit Shell(MainWindow& window) : window_(window) {}

    MessageAnswer messageBox(std::string_view prompt, std::string_view title,
                             MessageStyle style) override {
        return window_.services_.messages->messageBox(prompt, title, style);
    }
    void yield() override { QCoreApplication::processEvents(); }
    void showAbout() override { window_.infoWindows_->showAbout(); }
    void showHelp() override { window_.infoWindows_->showHelp(); }
    void quit() override { window_.endProgram(); }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), shell_(std::make_unique<Shell>(*this)) {
    if (!services_.messages) {
        services_.messages = std::make_shared<ModalMessageBoxes>(this);
    }
    form::FormServices formServices;
    formServices.folders = services_.folders;
    formServices.fileSystem = services_.fileSystem;
    formServices.waiter = &WindowWaiter::instance();
    formServices.shell = shell_.get();
    formServices.decimalSeparator = services_.decimalSeparator;
    formServices.workingFolder = std::filesystem::current_path();
    form_ = std::make_unique<form::MainForm>(std::move(formServices));

    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(applicationIcon());
    ToolWindowFrame::apply(*this, ToolWindowFrame::Kind::window);
    title_ = std::make_unique<WindowTitleView>(*this);
    form_->Form1.attach(title_.get());

    auto* client = new QWidget(this);
    client->setFixedSize(form::pixelsOf(form::clientWidth), form::pixelsOf(form::clientHeight));
    setCentralWidget(client);
    buildControls(client);
    buildMenu();
    setTabOrder();
    nameControlsForScreenReaders(*this);
    announcer_ = std::make_unique<ScreenReaderAnnouncer>(*control("Label2"));
    form_->announcements.attach(announcer_.get());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    infoWindows_ = std::make_unique<InfoWindows>(this, *services_.linkOpener);

    // What became of a file given up on comes from a worker: it is told on the window's
    // thread, after any wait, as input is.
    form_->lateMail().setWakeUp([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                WindowWaiter::instance().runOrHold([window = QPointer<MainWindow>(this)] {
                    if (window) {
                        window->form().lateOutcomesCame();
                    }
                });
            },
            Qt::QueuedConnection);
    });

    form_->load();
    focusFirstControl();
}

// The views hold on to the form's controls: they go first, before the form, and what they
// pass on while going (focus moves as the window closes) runs no handler.
MainWindow::~MainWindow() {
    form_->lateMail().setWakeUp({});
    form_->windowGone();
    form_->announcements.attach(nullptr);
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
    }
    delete takeCentralWidget();
}

void MainWindow::buildControls(QWidget* client) {
    form::MainForm& f = *form_;
    QGroupBox* frame = nullptr;
    for (const form::ControlPlace& place : form::controlPlaces) {
        QWidget* parent = place.parent.empty() ? client : static_cast<QWidget*>(frame);
        const QString caption = fromUtf8(form::captionOf(place.name));
        QWidget* widget = nullptr;
        if (place.name == "Drive1") {
            widget = new DriveListView(f.Drive1, parent);
        } else if (place.name == "Dir1") {
            widget = new FolderListView(f.Dir1, parent);
        } else if (place.name == "File1") {
            widget = new FileListView(f.File1, parent);
        } else if (place.name == "oldname") {
            widget = new ComboBoxView(f.oldname, parent);
        } else if (place.name == "newname3") {
            widget = new ComboBoxView(f.newname3, parent);
        } else if (place.name == "newname1") {
            widget = new LineEditView(f.newname1, parent);
        } else if (place.name == "newname2") {
            auto* field = new LineEditView(f.newname2, parent);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            widget = field;
        } else if (place.name == "Label1") {
            auto* label = new LabelView(caption, parent);
            f.Label1.attach(label);
            widget = label;
        } else if (place.name == "Label2") {
            auto* label = new ProgressLabel(caption, pixelRect(place).right() + 1,
                                            pixelRect(place).top(), parent);
            f.Label2.attach(label);
            label->setObjectName(QStringLiteral("Label2"));
            continue;  // it places itself as its text needs
        } else if (place.name == "Frame1") {
            frame = new FrameView(caption, parent);
            widget = frame;
        } else if (place.name == "Check1") {
            widget = new CheckBoxView(f.Check1, caption, parent);
        } else if (place.name == "Check2") {
            widget = new CheckBoxView(f.Check2, caption, parent);
        } else if (place.name == "Check3") {
            widget = new CheckBoxView(f.Check3, caption, parent);
        } else if (place.name == "Check4") {
            widget = new CheckBoxView(f.Check4, caption, parent);
        } else if (place.name == "Command1") {
            widget = new PushButtonView(f.Command1, caption, parent);
        }
        widget->setObjectName(fromUtf8(place.name));
        widget->setGeometry(pixelRect(place));
    }
    // Where the font is wider than the one the window was laid out for, Label1 grows to the
    // right so that its text is never cut, and a long count may use the gap between the
    // columns rather than run into it.
    QWidget* label1 = control("Label1");
    label1->resize(std::max(label1->width(), label1->sizeHint().width()), label1->height());
    static_cast<ProgressLabel*>(control("Label2"))
        ->keepBetween(label1->geometry().right() + 1, form::pixelsOf(form::placeOf("File1").left));
}

void MainWindow::buildMenu() {
    menu_ = menuBar()->addMenu(fromUtf8(form::menuCaption));
    menu_->setObjectName(fromUtf8(form::menuName));
    for (const form::MenuItem& item : form::menuItems) {
        QAction* action =
            item.caption == "-" ? menu_->addSeparator() : menu_->addAction(fromUtf8(item.caption));
        action->setObjectName(fromUtf8(item.name));
    }
    // During a wait for a call, About and Help come after it; Exit ends the program at once.
    const auto later = [this](void (form::MainForm::*command)()) {
        return [this, command] {
            WindowWaiter::instance().runOrHold([window = QPointer<MainWindow>(this), command] {
                if (window) {
                    (window->form().*command)();
                }
            });
        };
    };
    connect(menuItem("about"), &QAction::triggered, this, later(&form::MainForm::about_Click));
    connect(menuItem("hlp"), &QAction::triggered, this, later(&form::MainForm::hlp_Click));
    connect(menuItem("ext"), &QAction::triggered, this, [this] { form_->ext_Click(); });
}

void MainWindow::setTabOrder() {
    QList<QWidget*> cycle;
    for (std::string_view name : form::tabCycle()) {
        cycle << control(name);
    }
    for (qsizetype i = 0; i + 1 < cycle.size(); ++i) {
        QWidget::setTabOrder(cycle[i], cycle[i + 1]);
    }
    QWidget::setTabOrder(cycle.back(), cycle.front());
    for (const char* name : {"Label1", "Label2", "Frame1"}) {
        control(name)->setFocusPolicy(Qt::NoFocus);
    }
}

void MainWindow::focusFirstControl() {
    control(form_->Command1.enabled() ? "Command1" : "Drive1")->setFocus(Qt::OtherFocusReason);
}

QWidget* MainWindow::control(std::string_view name) const {
    return findChild<QWidget*>(fromUtf8(name));
}

QAction* MainWindow::menuItem(std::string_view name) const {
    return menu_->findChild<QAction*>(fromUtf8(name));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    form_->closeBox_Click();
}

void MainWindow::endProgram() {
    if (ending_) {
        return;
    }
    ending_ = true;
    infoWindows_->closeAll();
    if (WindowWaiter::instance().waiting()) {
        WindowWaiter::instance().endProgramDuringWait([this] { form_->finishCallsInFlight(); });
    }
    hide();
    // A tool window does not count as the last window closed: the event loop is ended here.
    QApplication::quit();
}

}  // namespace bastrel
