#pragma once

// The scales at which the program's pictures are drawn: the folder pictures and the About
// window's logo exist at 1x, 1.5x and 2x, each pixel of the picture one pixel of the screen.
namespace bastrel::art {

enum class PictureScale { one, oneAndHalf, two };

// The drawn scale for a screen's scale (the window's device pixel ratio on Qt, its dots per
// inch / 96 on Windows): the largest one that is not above it, 1x below 1.
PictureScale pictureScaleFor(double screenScale);

// The picture scale as a factor: 1, 1.5 or 2.
double factorOf(PictureScale scale);

// A length of a 1x picture at the scale, rounded up: 16 px becomes 16, 24 or 32.
int scaledLength(int length, PictureScale scale);

}  // namespace bastrel::art
