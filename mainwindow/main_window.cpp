#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include "bastrel_resources.h"
#include "check_box.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/folder_list.h"
#include "info_windows.h"
#include "progress_label.h"
#include "start_number_field.h"
#include "twips.h"

namespace bastrel {

namespace {

const QStringList patternEntries = {"*.txt", "*.jpg", "*.html", "*.htm", "*.css", "*.js",  "*.vbs",
                                    "*.jpg", "*.gif", "*.png",  "*.bmp", "*.mp3", "*.mid", "*.wav",
                                    "*.rar", "*.zip", "*.cab",  "*.arj", "*.*"};
const QStringList extensionEntries = {".txt", ".jpg", ".html", ".htm", ".css", ".js",
                                      ".vbs", ".jpg", ".gif",  ".png", ".bmp", ".mp3",
                                      ".mid", ".wav", ".rar",  ".zip", ".cab", ".arj"};

// An editable combo box whose text changes only by typing or by picking an entry.
QComboBox* editableComboBox(const QStringList& entries, const QString& text, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(entries.size());
    box->addItems(entries);
    box->setEditText(text);
    return box;
}

template <typename Widget>
Widget* place(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), errors_(*services_.messages) {
    buildWindow();
    infoWindows_ = std::make_unique<InfoWindows>(this, *services_.linkOpener);
    connectHandlers();
    load();
    focusFirstControl();
}

MainWindow::~MainWindow() {
    // The controls go on raising notifications while Qt takes them down (focus moves
    // as the window closes); no handler may run once the window's own parts are gone.
    for (QObject* child : findChildren<QObject*>()) {
        child->disconnect(this);
    }
}

void MainWindow::buildWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Bastrel v "));
    setWindowIcon(applicationIcon());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setFixedSize(fromTwips(5175), fromTwips(4815));
    setCentralWidget(client);
    buildControls(client);
    buildMenu();
    setTabOrder();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::buildControls(QWidget* client) {
    c_.Drive1 =
        place(new DriveList(services_.drives, client), "Drive1", twipsRect(120, 120, 2415, 315));
    c_.Dir1 =
        place(new FolderList(services_.drives, client), "Dir1", twipsRect(120, 480, 2415, 1440));
    c_.oldname = place(editableComboBox(patternEntries, QStringLiteral("*.jpg"), client), "oldname",
                       twipsRect(120, 2040, 2415, 315));
    c_.newname1 = place(new QLineEdit(QStringLiteral("pix"), client), "newname1",
                        twipsRect(120, 2400, 615, 285));
    c_.newname2 = place(new StartNumberField(QStringLiteral("0"), client), "newname2",
                        twipsRect(840, 2400, 735, 285));
    c_.newname2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c_.newname3 = place(editableComboBox(extensionEntries, QStringLiteral(".jpg"), client),
                        "newname3", twipsRect(1680, 2400, 870, 315));
    c_.Label1 = place(new QLabel(QStringLiteral("Обработано:"), client), "Label1",
                      twipsRect(120, 2880, 960, 255));
    // Where the platform font is wider than the one the window was laid out for, the
    // label grows to the right so that its text is never cut.
    c_.Label1->resize(std::max(c_.Label1->width(), c_.Label1->sizeHint().width()),
                      c_.Label1->height());
    c_.Label2 =
        new ProgressLabel(QStringLiteral("0 из 0"), fromTwips(2085 + 450), fromTwips(2880), client);
    c_.Label2->setObjectName(QStringLiteral("Label2"));
    // A long count may use the gap between the columns rather than run into Label1.
    c_.Label2->keepBetween(c_.Label1->geometry().right() + 1, fromTwips(2640));
    c_.Frame1 = place(new QGroupBox(QStringLiteral("Атрибуты"), client), "Frame1",
                      twipsRect(120, 3120, 2415, 1095));
    c_.Check1 = place(new CheckBox(QStringLiteral("Только чтение"), c_.Frame1), "Check1",
                      twipsRect(120, 240, 2175, 255));
    c_.Check2 = place(new CheckBox(QStringLiteral("Скрытый"), c_.Frame1), "Check2",
                      twipsRect(120, 480, 2175, 255));
    c_.Check3 = place(new CheckBox(QStringLiteral("Архивный"), c_.Frame1), "Check3",
                      twipsRect(120, 720, 2175, 255));
    c_.Command1 = place(new QPushButton(QStringLiteral("Rename"), client), "Command1",
                        twipsRect(120, 4320, 2415, 375));
    c_.Check4 = place(new CheckBox(QStringLiteral("Отображать скрытые"), client), "Check4",
                      twipsRect(2640, 120, 2415, 255));
    c_.File1 = place(new FileList(services_.fileSystem, client), "File1",
                     twipsRect(2640, 480, 2415, 4185));
    // Enter presses the focused button, as Space does.
    c_.Command1->setAutoDefault(true);
}

void MainWindow::buildMenu() {
    c_.menu = menuBar()->addMenu(QStringLiteral("Меню"));
    c_.menu->setObjectName(QStringLiteral("menu"));
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = c_.menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    c_.about = item("about", QStringLiteral("О программе"));
    c_.hlp = item("hlp", QStringLiteral("Помощь"));
    c_.q = c_.menu->addSeparator();
    c_.q->setObjectName(QStringLiteral("q"));
    c_.ext = item("ext", QStringLiteral("Выход"));
}

void MainWindow::setTabOrder() {
    const QList<QWidget*> cycle = {c_.Command1, c_.Drive1,   c_.Dir1,    c_.newname1,
                                   c_.File1,    c_.newname2, c_.Check1,  c_.Check2,
                                   c_.Check3,   c_.newname3, c_.oldname, c_.Check4};
    for (qsizetype i = 0; i + 1 < cycle.size(); ++i) {
        QWidget::setTabOrder(cycle[i], cycle[i + 1]);
    }
    QWidget::setTabOrder(cycle.back(), cycle.front());
    for (QWidget* label : {static_cast<QWidget*>(c_.Label1), static_cast<QWidget*>(c_.Label2),
                           static_cast<QWidget*>(c_.Frame1)}) {
        label->setFocusPolicy(Qt::NoFocus);
    }
}

void MainWindow::focusFirstControl() {
    QWidget* first = c_.Command1->isEnabled() ? static_cast<QWidget*>(c_.Command1)
                                              : static_cast<QWidget*>(c_.Drive1);
    first->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    endProgram();
    event->accept();
}

void MainWindow::endProgram() {
    stopRequested_ = true;
    infoWindows_->closeAll();
}

}  // namespace bastrel
