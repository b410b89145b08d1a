#include <QLocale>

#include "controls/drive_source.h"
#include "link_opener.h"
#include "linux_file_system.h"
#include "main_window.h"

namespace bastrel {

MainWindowServices systemServices() {
    MainWindowServices services;
    services.messages = std::make_shared<ModalMessageBoxes>();
    services.drives = std::make_shared<MountedDrives>();
    services.fileSystem = std::make_shared<LinuxFileSystem>();
    services.linkOpener = std::make_shared<DesktopLinkOpener>();
    services.decimalSeparator = QLocale::system().decimalPoint();
    return services;
}

}  // namespace bastrel
