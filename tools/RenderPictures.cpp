// Renders one SVG picture into a PNG of one size, or into a Windows icon file holding several
// sizes, so that the program itself only loads ready-made PNGs. Runs on the build machine.
#include "PictureFiles.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>
#include <optional>

namespace {

constexpr int LargestSize = 256;

struct Request {
    QString svg;
    QString output;
    QList<int> sizes;
    bool ico = false;
};

std::optional<Request> ReadArguments(const QStringList& arguments) {
    Request request{arguments.value(1), arguments.value(2), {}, false};
    // Chooses the format from the output's extension alone, compared case-sensitively. A missing
    // output argument reads as an empty string, which matches neither extension and is rejected.
    request.ico = request.output.endsWith(QStringLiteral(".ico"));
    if (!request.ico && !request.output.endsWith(QStringLiteral(".png")))
        return std::nullopt;
    for (const QString& argument : arguments.mid(3)) {
        bool number = false;
        const int pixels = argument.toInt(&number);
        if (!number || pixels < 1 || pixels > LargestSize)
            return std::nullopt;
        request.sizes << pixels;
    }
    // A PNG takes exactly one size, so "pic.svg out.png 16 32" is rejected while "pic.svg out.ico
    // 16 32" gives two sizes.
    if (request.sizes.isEmpty() || (!request.ico && request.sizes.size() != 1))
        return std::nullopt;
    return request;
}

QImage Render(QSvgRenderer& svg, int pixels) {
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so whatever the SVG leaves unpainted stays see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // Ends the painting before the picture is converted.
    painter.end();
    // Turns premultiplied colour back into straight alpha for the encoders.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QByteArray Encode(QSvgRenderer& svg, const Request& request) {
    QList<QImage> pictures;
    for (int pixels : request.sizes)
        pictures << Render(svg, pixels);
    // Sizes are rendered in the order given. A PNG request holds exactly one size, so first() is
    // all of it.
    return request.ico ? IcoFile(pictures) : PngFile(pictures.first());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<Request> request = ReadArguments(QCoreApplication::arguments());
    if (!request) {
        std::fprintf(stderr, "usage: blumdrift-render-pictures SVG OUTPUT.png SIZE\n"
                             "       blumdrift-render-pictures SVG OUTPUT.ico SIZE...\n"
                             "SIZE is the picture's side in pixels, 1 to 256.\n");
        // Usage errors exit with 2, and read or write failures with 1.
        return 2;
    }

    QSvgRenderer svg(request->svg);
    if (!svg.isValid()) {
        std::fprintf(stderr, "blumdrift-render-pictures: cannot read %s\n",
                     qPrintable(request->svg));
        return 1;
    }
    const QByteArray bytes = Encode(svg, *request);
    QSaveFile file(request->output);
    // An empty result stops the check before the file is opened. QSaveFile replaces the output
    // only on commit, so a failed write keeps any earlier file.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        std::fprintf(stderr, "blumdrift-render-pictures: cannot write %s\n",
                     qPrintable(request->output));
        return 1;
    }
    return 0;
}
