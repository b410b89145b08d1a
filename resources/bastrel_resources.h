#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures and texts. The pictures need a QGuiApplication.
namespace bastrel {

// The program's icon: two 16-colour images, 32 x 32 and 16 x 16.
QIcon applicationIcon();

// The About window's logo, 100 x 41.
QPixmap logoPixmap();
// The logo drawn for the screen's scale (1x, 1.5x or 2x: 100 x 41, 150 x 62 or 200 x 82
// pixels), with that scale as its device pixel ratio, so that each of its pixels is one of
// the screen's.
QPixmap logoPixmap(qreal devicePixelRatio);

// The folder list's pictures of an open folder and a closed one, 16 x 16, drawn by the
// program itself, so that the list needs no icon theme.
QPixmap openFolderPicture();
QPixmap closedFolderPicture();
// The same pictures drawn for the screen's scale, with that scale as their device pixel
// ratio; and as icons that hold them at every drawn scale.
QPixmap folderPicture(bool open, qreal devicePixelRatio);
QIcon openFolderIcon();
QIcon closedFolderIcon();

// The pointer shown over the web link: 32 x 32, hot spot at the fingertip (12, 1).
QCursor pointingHandCursor();

// The About window's text: 12 lines, each ended by CR LF.
QString aboutText();

// The Help window's text: 19 lines, each ended by CR LF; the last line is webHost().
QString helpText();

// The maker's web address in full, with its scheme (the build setting BASTREL_WEB_ADDRESS).
QString webAddress();

// The host name of webAddress() alone, without scheme or path.
QString webHost();

}  // namespace bastrel
