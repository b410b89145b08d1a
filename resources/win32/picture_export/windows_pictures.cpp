// Build tool, built for the machine that builds: turns the icon's and the pointer's XPM
// sources into the Windows icon and cursor files of the program's resources, without a
// toolkit. Each image becomes one 4-bit entry (16 colours and a transparency mask); the bytes
// are those of the Qt build tool's icons.
//   windows_pictures OUTPUT.ico INPUT.xpm...
//   windows_pictures OUTPUT.cur INPUT.xpm HOTSPOT_X HOTSPOT_Y
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int maxColours = 16;
// An icon directory holds a side in one byte, 256 as 0.
constexpr int maxSide = 256;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB; entry 0 black, under transparent pixels
    std::vector<int> indices;            // row by row from the top
    std::vector<bool> transparent;
};

// The quoted strings of an XPM file, in their order.
std::vector<std::string> quotedStrings(const std::string& text) {
    std::vector<std::string> strings;
    bool inComment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inComment) {
            if (text.compare(i, 2, "*/") == 0) {
                inComment = false;
                ++i;
            }
        } else if (text.compare(i, 2, "/*") == 0) {
            inComment = true;
            ++i;
        } else if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                break;
            }
            strings.push_back(text.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    return strings;
}

std::optional<std::uint32_t> colourOf(const std::string& value) {
    if (value == "None" || value == "none") {
        return std::nullopt;
    }
    if (value.size() != 7 || value[0] != '#') {
        throw std::runtime_error("colour " + value + " is not #RRGGBB or None");
    }
    return static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
}

Image readXpm(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file);
    }
    const std::vector<std::string> strings =
        quotedStrings({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    if (strings.empty()) {
        throw std::runtime_error(file + " holds no XPM");
    }
    std::istringstream header(strings[0]);
    int colours = 0;
    int charsPerPixel = 0;
    Image image;
    header >> image.width >> image.height >> colours >> charsPerPixel;
    if (charsPerPixel != 1 || image.width <= 0 || image.height <= 0 || image.width > maxSide ||
        image.height > maxSide || strings.size() < 1u + colours + image.height) {
        throw std::runtime_error(file + " is not an XPM of one character per pixel");
    }
    std::map<char, std::optional<std::uint32_t>> key;
    for (int c = 0; c < colours; ++c) {
        const std::string& line = strings[1 + c];
        std::istringstream words(line.substr(1));
        std::string kind;
        std::string value;
        words >> kind >> value;
        if (kind != "c") {
            throw std::runtime_error(file + ": colour line without a c key");
        }
        key[line[0]] = colourOf(value);
    }
    image.palette.push_back(0);
    for (int y = 0; y < image.height; ++y) {
        const std::string& row = strings[1 + colours + y];
        if (static_cast<int>(row.size()) != image.width) {
            throw std::runtime_error(file + ": a row of the wrong width");
        }
        for (const char pixel : row) {
            const auto found = key.find(pixel);
            if (found == key.end()) {
                throw std::runtime_error(file + ": a pixel of no colour");
            }
            image.transparent.push_back(!found->second);
            if (!found->second) {
                image.indices.push_back(0);
                continue;
            }
            std::size_t index = 0;
            while (index < image.palette.size() && image.palette[index] != *found->second) {
                ++index;
            }
            if (index == image.palette.size()) {
                image.palette.push_back(*found->second);
            }
            image.indices.push_back(static_cast<int>(index));
        }
    }
    if (image.palette.size() > maxColours) {
        throw std::runtime_error(file + " has more than 16 colours");
    }
    image.palette.resize(maxColours, 0);
    return image;
}

class Bytes {
public:
    void u8(unsigned value) { bytes.push_back(static_cast<char>(value & 0xFF)); }
    void u16(unsigned value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void append(const std::string& more) { bytes += more; }
    std::string bytes;
};

int rowBytes(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The entry's bitmap: header, palette, then colour rows and mask rows, each bottom-up.
std::string entryBitmap(const Image& image) {
    const int colourRow = rowBytes(image.width, 4);
    const int maskRow = rowBytes(image.width, 1);
    Bytes out;
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(image.width));
    out.u32(static_cast<std::uint32_t>(image.height * 2));
    out.u16(1);
    out.u16(4);
    out.u32(0);
    out.u32(static_cast<std::uint32_t>((colourRow + maskRow) * image.height));
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.u32(0);
    for (const std::uint32_t colour : image.palette) {
        out.u8(colour);        // blue
        out.u8(colour >> 8);   // green
        out.u8(colour >> 16);  // red
        out.u8(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(colourRow), '\0');
        for (int x = 0; x < image.width; ++x) {
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] =
                static_cast<char>(row[x / 2] | (image.indices[y * image.width + x] << shift));
        }
        out.append(row);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(maskRow), '\0');
        for (int x = 0; x < image.width; ++x) {
            if (image.transparent[y * image.width + x]) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out.bytes;
}

// An icon file (type 1) or a cursor file (type 2, with the hot spot in place of the planes and
// the bit count of each entry).
std::string iconFile(const std::vector<Image>& images, int type, int hotX, int hotY) {
    std::vector<std::string> entries;
    for (const Image& image : images) {
        entries.push_back(entryBitmap(image));
    }
    Bytes out;
    out.u16(0);
    out.u16(static_cast<unsigned>(type));
    out.u16(static_cast<unsigned>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.u8(static_cast<unsigned>(images[i].width));
        out.u8(static_cast<unsigned>(images[i].height));
        out.u8(maxColours);
        out.u8(0);
        out.u16(type == 2 ? static_cast<unsigned>(hotX) : 1);
        out.u16(type == 2 ? static_cast<unsigned>(hotY) : 4);
        out.u32(static_cast<std::uint32_t>(entries[i].size()));
        out.u32(offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const std::string& entry : entries) {
        out.append(entry);
    }
    return out.bytes;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (arguments.size() < 2) {
            throw std::runtime_error("usage: OUTPUT.ico INPUT.xpm... | OUTPUT.cur INPUT.xpm X Y");
        }
        const std::string& output = arguments[0];
        std::string file;
        if (endsWith(output, ".ico")) {
            std::vector<Image> images;
            for (std::size_t i = 1; i < arguments.size(); ++i) {
                images.push_back(readXpm(arguments[i]));
            }
            file = iconFile(images, 1, 0, 0);
        } else if (endsWith(output, ".cur") && arguments.size() == 4) {
            file = iconFile({readXpm(arguments[1])}, 2, std::stoi(arguments[2]),
                            std::stoi(arguments[3]));
        } else {
            throw std::runtime_error("the output must be OUTPUT.ico or OUTPUT.cur with a hot spot");
        }
        std::ofstream out(output, std::ios::binary);
        out << file;
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + output);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "windows_pictures: " << error.what() << '\n';
        return 1;
    }
}
