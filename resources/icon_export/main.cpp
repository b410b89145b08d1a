// Build tool: turns one of the icon's XPM sources into the PNG file that installs.
//   bastrel_icon_export OUTPUT.png INPUT.xpm
#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "bastrel_icon_export: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2 || !arguments.first().endsWith(QLatin1String(".png"))) {
        return fail(QStringLiteral("usage: OUTPUT.png INPUT.xpm"));
    }
    const QImage image(arguments[1], "XPM");
    if (image.isNull()) {
        return fail(QStringLiteral("cannot read %1").arg(arguments[1]));
    }
    return image.save(arguments[0], "PNG")
               ? 0
               : fail(QStringLiteral("cannot write %1").arg(arguments[0]));
}
