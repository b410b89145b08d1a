#include "mainwindow/qt/main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <algorithm>

#include "infowindows/qt/about_and_help.h"
#include "mainwindow/form/layout.h"
#include "mainwindow/qt/message_boxes.h"
#include "mainwindow/qt/progress_label.h"
#include "mainwindow/qt/screen_reader.h"
#include "mainwindow/qt/views/button_views.h"
#include "mainwindow/qt/views/caption_views.h"
#include "mainwindow/qt/views/frame_view.h"
#include "mainwindow/qt/views/list_views.h"
#include "mainwindow/qt/views/text_views.h"
#include "mainwindow/qt/wait_pump.h"
#include "resources/bastrel_resources.h"
#include "toolkit/qt/tool_window_frame.h"

namespace bastrel {

namespace {

QRect pixelRect(const form::ControlPlace& place) {
    const form::PixelRect rect = form::pixelsOf(place.rect());
    return {rect.left, rect.top, rect.width, rect.height};
}

Qt::Alignment horizontalAlignment(form::TextAlign align) {
    return align == form::TextAlign::right ? Qt::AlignRight : Qt::AlignLeft;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The program around the form: the event loop, the information windows and the end of the
// event loop.
class MainWindow::Shell : public form::Shell {
public:
    explicit Shell(MainWindow& window) : window_(window) {}

    // As QCoreApplication::processEvents(), which does not tell whether it handled any.
    bool yield() override {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        return dispatcher == nullptr || dispatcher->processEvents(QEventLoop::AllEvents);
    }
    void showAbout() override { window_.infoWindows_->showAbout(); }
    void showHelp() override { window_.infoWindows_->showHelp(); }
    void closeInfoWindows() override { window_.infoWindows_->closeAll(); }
    // A tool window does not count as the last window closed: the event loop is ended here.
    void endEventLoop() override {
        window_.hide();
        QApplication::quit();
    }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(form::FormServices services, QWidget* parent)
    : QMainWindow(parent),
      shell_(std::make_unique<Shell>(*this)),
      linkOpener_(services.linkOpener) {
    if (!services.messages) {
        services.messages = std::make_shared<ModalMessageBoxes>(this);
    }
    services.waiter = &windowWaiter();
    services.shell = shell_.get();
    form_ = std::make_unique<form::MainForm>(std::move(services));

    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(applicationIcon());
    ToolWindowFrame::apply(*this, ToolWindowFrame::Kind::window);
    title_ = std::make_unique<WindowTitleView>(*this);
    form_->Form1.attach(title_.get());

    auto* client = new QWidget(this);
    client->setFixedSize(form::pixelsOfTwips(form::clientWidth),
                         form::pixelsOfTwips(form::clientHeight));
    setCentralWidget(client);
    buildControls(client);
    buildMenu();
    setTabOrder();
    nameControlsForScreenReaders(*this);
    announcer_ = std::make_unique<ScreenReaderAnnouncer>(*control("Label2"));
    form_->announcements.attach(announcer_.get());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    infoWindows_ = std::make_unique<InfoWindows>(this, *linkOpener_);

    // What became of a file given up on comes from a worker: it is told on the window's thread.
    form_->lateMail().setWakeUp([this] {
        QMetaObject::invokeMethod(
            this, [this] { form_->lateOutcomesCame(); }, Qt::QueuedConnection);
    });

    form_->load();
    focusFirstControl();
}

// The views hold on to the form's controls: they go first, before the form, and what they
// pass on while going (focus moves as the window closes) runs no handler.
MainWindow::~MainWindow() {
    form_->windowGone();
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
    }
    delete takeCentralWidget();
}

// Each row of the layout table gets the view of its kind, placed and named as the row says;
// Label1 comes before Label2, whose room ends where Label1 does.
void MainWindow::buildControls(QWidget* client) {
    form::MainForm& f = *form_;
    QGroupBox* frame = nullptr;
    int label1Right = 0;
    for (const form::ControlPlace& place : form::controlPlaces) {
        QWidget* parent = place.parent.empty() ? client : static_cast<QWidget*>(frame);
        const QString text = fromUtf8(place.text);
        const QRect rect = pixelRect(place);
        QWidget* widget = nullptr;
        switch (place.kind) {
            case form::ControlKind::driveList:
                widget = new DriveListView(f.controlAt<form::DriveList>(place), parent);
                break;
            case form::ControlKind::folderList:
                widget = new FolderListView(f.controlAt<form::FolderList>(place), parent);
                break;
            case form::ControlKind::fileList:
                widget = new FileListView(f.controlAt<form::FileList>(place), parent);
                break;
            case form::ControlKind::comboBox:
                widget = new ComboBoxView(f.controlAt<form::ComboBox>(place), parent);
                break;
            case form::ControlKind::textBox: {
                auto* field = new LineEditView(f.controlAt<form::TextBox>(place), parent);
                field->setAlignment(horizontalAlignment(place.align) | Qt::AlignVCenter);
                widget = field;
                break;
            }
            case form::ControlKind::label: {
                QLabel* label = nullptr;
                if (place.sizing == form::Sizing::progress) {
                    auto* progress = new ProgressLabel(text, form::progressRoom(label1Right),
                                                       rect.top(), parent);
                    f.controlAt<form::Caption>(place).attach(progress);
                    label = progress;
                } else {
                    auto* plain = new LabelView(text, parent);
                    f.controlAt<form::Caption>(place).attach(plain);
                    label = plain;
                }
                label->setAlignment(horizontalAlignment(place.align) | Qt::AlignTop);
                widget = label;
                break;
            }
            case form::ControlKind::frame:
                frame = new FrameView(text, parent);
                widget = frame;
                break;
            case form::ControlKind::checkBox:
                widget = new CheckBoxView(f.controlAt<form::CheckBox>(place), text, parent);
                break;
            case form::ControlKind::button:
                widget = new PushButtonView(f.controlAt<form::CommandButton>(place), text, parent);
                break;
        }
        widget->setObjectName(fromUtf8(place.name));
        if (!place.takesFocus()) {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        switch (place.sizing) {
            case form::Sizing::asPlaced:
                widget->setGeometry(rect);
                break;
            case form::Sizing::growsToText:
                // Where the font is wider than the one the window was laid out for.
                widget->setGeometry(rect);
                widget->resize(std::max(rect.width(), widget->sizeHint().width()), rect.height());
                label1Right = widget->geometry().right() + 1;
                break;
            case form::Sizing::progress:
                break;  // it places itself as its text needs
        }
    }
}

void MainWindow::buildMenu() {
    menu_ = menuBar()->addMenu(fromUtf8(form::menuCaption));
    menu_->setObjectName(fromUtf8(form::menuName));
    for (const form::MenuItem& item : form::menuItems) {
        QAction* action =
            item.separator() ? menu_->addSeparator() : menu_->addAction(fromUtf8(item.caption));
        action->setObjectName(fromUtf8(item.name));
        if (!item.separator()) {
            connect(action, &QAction::triggered, this,
                    [this, name = item.name] { form_->menuChosen(name); });
        }
    }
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
}

void MainWindow::focusFirstControl() {
    control(form_->firstFocus())->setFocus(Qt::OtherFocusReason);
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
}  // namespace bastrel
