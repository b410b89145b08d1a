#pragma once

// Twips, the unit in which every window of the program is laid out: 1/1440 inch, so that
// 15 twips make one pixel at 96 dots per inch.
namespace bastrel::form {

inline constexpr int twipsPerInch = 1440;
inline constexpr int referenceDpi = 96;
inline constexpr int twipsPerPixel = twipsPerInch / referenceDpi;

// Twips as the pixels of a screen of the dots per inch, rounded to the nearest pixel. Every
// place of the windows is a whole number of pixels at 96 dots per inch.
constexpr int pixelsOfTwips(int twips, int dpi = referenceDpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = twipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / twipsPerInch
                                        : -((-scaled + half) / twipsPerInch));
}

// A place in twips: the left and top edge in the container's client area, and the size.
struct TwipsRect {
    int left, top, width, height;
};

// The same place in the pixels of a screen: each of the four values scaled on its own.
struct PixelRect {
    int left, top, width, height;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

constexpr PixelRect pixelsOf(const TwipsRect& place, int dpi = referenceDpi) {
    return {pixelsOfTwips(place.left, dpi), pixelsOfTwips(place.top, dpi),
            pixelsOfTwips(place.width, dpi), pixelsOfTwips(place.height, dpi)};
}

}  // namespace bastrel::form
