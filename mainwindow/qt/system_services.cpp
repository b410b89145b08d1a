#include <QLocale>

#include "infowindows/qt/desktop_link_opener.h"
#include "mainwindow/qt/main_window.h"
#include "platform/linux/drive_source.h"
#include "platform/linux/file_system.h"
#include "platform/linux/folder_source.h"

namespace bastrel {

form::FormServices systemServices() {
    form::FormServices services;
    auto fileSystem = std::make_shared<LinuxFileSystem>();
    services.folders =
        std::make_shared<LinuxFolderSource>(std::make_shared<MountedDrives>(), fileSystem);
    services.fileSystem = fileSystem;
    services.linkOpener = std::make_shared<DesktopLinkOpener>();
    services.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    return services;
}

}  // namespace bastrel
