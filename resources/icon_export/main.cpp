// Build tool: turns the icon's XPM sources into the PNG and ICO files that installs and the
// Windows build need.
//   bastrel_icon_export OUTPUT.png INPUT.xpm
//   bastrel_icon_export OUTPUT.ico INPUT.xpm...
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include "ico_file.h"

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "bastrel_icon_export: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        return fail(QStringLiteral("usage: OUTPUT.png INPUT.xpm | OUTPUT.ico INPUT.xpm..."));
    }
    const QString output = arguments.first();

    QList<QImage> images;
    for (const QString& input : arguments.mid(1)) {
        QImage image(input, "XPM");
        if (image.isNull()) {
            return fail(QStringLiteral("cannot read %1").arg(input));
        }
        images.append(image);
    }

    if (output.endsWith(QLatin1String(".png"))) {
        if (images.size() != 1) {
            return fail(QStringLiteral("a PNG holds one image"));
        }
        return images.first().save(output, "PNG")
                   ? 0
                   : fail(QStringLiteral("cannot write %1").arg(output));
    }
    if (output.endsWith(QLatin1String(".ico"))) {
        QString error;
        const QByteArray ico = encodeSixteenColourIco(images, &error);
        if (ico.isEmpty()) {
            return fail(error);
        }
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size() || !file.commit()) {
            return fail(QStringLiteral("cannot write %1").arg(output));
        }
        return 0;
    }
    return fail(QStringLiteral("the output must end in .png or .ico"));
}
