// Writes the application icon at another size for the desktop's icon theme:
//
//     vantrel-scale-icon INPUT.png OUTPUT.png SIZE

#include <cstdlib>
#include <iostream>

#include <QImage>
#include <QString>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: vantrel-scale-icon INPUT.png OUTPUT.png SIZE\n";
        return 2;
    }
    // atoi gives 0 for text that is not a number, so a bad SIZE fails the size < 1 test below and
    // is reported as "cannot read".
    const int size = std::atoi(argv[3]);
    const QImage input(QString::fromLocal8Bit(argv[1]));
    if (input.isNull() || size < 1) {
        std::cerr << "cannot read " << argv[1] << '\n';
        return 1;
    }
    // KeepAspectRatio fits the image inside SIZE by SIZE: a 512x256 input at SIZE 64 comes out
    // 64x32, not square.
    const QImage output = input.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!output.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
