#include "resources/art/picture_scale.h"

namespace bastrel::art {

namespace {
// A screen scale a rounding step below a drawn one (143 dpi, 1.4999) still takes it.
constexpr double tolerance = 0.01;
}  // namespace

PictureScale pictureScaleFor(double screenScale) {
    if (screenScale >= 2.0 - tolerance) {
        return PictureScale::two;
    }
    if (screenScale >= 1.5 - tolerance) {
        return PictureScale::oneAndHalf;
    }
    return PictureScale::one;
}

double factorOf(PictureScale scale) {
    switch (scale) {
        case PictureScale::two:
            return 2.0;
        case PictureScale::oneAndHalf:
            return 1.5;
        case PictureScale::one:
            break;
    }
    return 1.0;
}

int scaledLength(int length, PictureScale scale) {
    return (length * static_cast<int>(factorOf(scale) * 2) + 1) / 2;
}

}  // namespace bastrel::art
