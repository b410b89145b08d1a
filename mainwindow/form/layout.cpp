#include "layout.h"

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

std::vector<std::string_view> tabCycle() {
    std::vector<const ControlPlace*> focusable;
    for (const ControlPlace& place : controlPlaces) {
        if (place.kind != ControlKind::label && place.kind != ControlKind::frame) {
            focusable.push_back(&place);
        }
    }
    std::sort(focusable.begin(), focusable.end(),
              [](const ControlPlace* left, const ControlPlace* right) {
                  return left->tabIndex < right->tabIndex;
              });
    std::vector<std::string_view> names;
    for (const ControlPlace* place : focusable) {
        names.push_back(place->name);
    }
    return names;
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
