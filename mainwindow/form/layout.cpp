#include "mainwindow/form/layout.h"

#include <algorithm>
#include <stdexcept>

namespace bastrel::form {

const ControlPlace& placeOf(std::string_view name) {
    for (const ControlPlace& place : controlPlaces) {
        if (place.name == name) {
            return place;
        }
    }
    throw std::out_of_range("no control of that name");
}

PixelRect clientPixelsOf(const ControlPlace& place, int dpi) {
    PixelRect rect = pixelsOf(place.rect(), dpi);
    if (!place.parent.empty()) {
        const PixelRect parent = pixelsOf(placeOf(place.parent).rect(), dpi);
        rect.left += parent.left;
        rect.top += parent.top;
    }
    return rect;
}

std::vector<const ControlPlace*> placesInTabOrder() {
    std::vector<const ControlPlace*> places;
    for (const ControlPlace& place : controlPlaces) {
        places.push_back(&place);
    }
    std::stable_partition(places.begin(), places.end(),
                          [](const ControlPlace* place) { return place->takesFocus(); });
    const auto others = std::find_if(places.begin(), places.end(), [](const ControlPlace* place) {
        return !place->takesFocus();
    });
    std::sort(places.begin(), others, [](const ControlPlace* left, const ControlPlace* right) {
        return left->tabIndex < right->tabIndex;
    });
    return places;
}

std::vector<std::string_view> tabCycle() {
    std::vector<std::string_view> names;
    for (const ControlPlace* place : placesInTabOrder()) {
        if (place->takesFocus()) {
            names.push_back(place->name);
        }
    }
    return names;
}

ProgressRoom progressRoom(int label1Right, int dpi) {
    const PixelRect label2 = pixelsOf(placeOf("Label2").rect(), dpi);
    const int file1Left = pixelsOfTwips(placeOf("File1").left, dpi);
    return {label2.right(), label1Right, std::max(file1Left, label2.right())};
}

int progressLabelLeft(int textWidth, const ProgressRoom& room) {
    const int left = room.rightEdge - textWidth;
    if (left >= room.leftLimit) {
        return left;
    }
    return std::max(left, std::min(room.leftLimit, room.rightLimit - textWidth));
}

const std::vector<std::string>& patternEntries() {
    static const std::vector<std::string> entries = {
        "*.txt", "*.jpg", "*.html", "*.htm", "*.css", "*.js",  "*.vbs", "*.jpg", "*.gif", "*.png",
        "*.bmp", "*.mp3", "*.mid",  "*.wav", "*.rar", "*.zip", "*.cab", "*.arj", "*.*"};
    return entries;
}

const std::vector<std::string>& extensionEntries() {
    static const std::vector<std::string> entries = {
        ".txt", ".jpg", ".html", ".htm", ".css", ".js",  ".vbs", ".jpg", ".gif",
        ".png", ".bmp", ".mp3",  ".mid", ".wav", ".rar", ".zip", ".cab", ".arj"};
    return entries;
}

}  // namespace bastrel::form
