#include <QLocale>

#include "desktop_link_opener.h"
#include "drive_source.h"
#include "linux_file_system.h"
#include "linux_folder_source.h"
#include "main_window.h"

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
