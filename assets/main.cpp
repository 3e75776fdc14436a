// Draws the card sets Zelki ships with and writes them into a folder:
//     makecardsets <folder>
//     makecardsets --sheet <picture.png>    every set's pictures on one sheet
#include "cardsetart.h"
#include "errors.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "makecardsets: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // It only paints into images, so it needs no display wherever it runs.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    try {
        if (arguments.size() == 2 && arguments[0] == QLatin1String("--sheet")) {
            if (!contactSheet(shippedSets(), shippedPairSets()).save(arguments[1]))
                return fail(QStringLiteral("cannot write %1").arg(arguments[1]));
            return 0;
        }
        if (arguments.size() != 1 || arguments[0].startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("usage: makecardsets <folder> | --sheet <picture.png>"));

        const QString folder = arguments[0];
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create the folder %1").arg(folder));
        for (const CardSetDesign &design : shippedSets())
            saveCardSet(design, folder);
        for (const PairSetDesign &design : shippedPairSets())
            saveCardSet(design, folder);
        return 0;
    } catch (const EZdkError &error) {
        return fail(error.message());
    } catch (const std::exception &error) {
        return fail(QString::fromUtf8(error.what()));
    }
}
