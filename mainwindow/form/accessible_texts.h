#pragma once

#include <array>
#include <string>
#include <string_view>

// What a screen reader says of each control of Form1: a name, taken from what stands beside
// the control on screen or, where nothing does, from what it holds or does (the words of the
// Help window), and a description where one helps. Every front end gives its controls these
// texts; nothing of them is drawn.
namespace bastrel::form {

struct AccessibleText {
    std::string_view control;
    std::string_view name;         // empty: the control's own text (caption) is its name
    std::string_view description;  // empty: none
};

inline constexpr std::array<AccessibleText, 16> accessibleTexts{{
    {"Form1", "", "Переименование файлов папки по шаблону"},
    {"Drive1", "Диск", "Диск, на котором выбирается папка"},
    {"Dir1", "Папка", "Двойной щелчок или Enter открывает папку"},
    {"oldname", "Шаблон", "Какие файлы будем менять, например *.jpg"},
    {"newname1", "Слово перед цифрами", "Начало нового имени каждого файла"},
    {"newname2", "С какой цифры начать", "Номер первого файла"},
    {"newname3", "Расширение файла", "Окончание нового имени каждого файла"},
    {"Label1", "", ""},
    {"Label2", "", "Сколько файлов обработано из скольких"},
    {"Frame1", "", "Атрибуты, которые получат файлы"},
    {"Check1", "", "Файлы станут доступны только для чтения"},
    {"Check2", "", "Файлы станут скрытыми"},
    {"Check3", "", "Файлы получат атрибут архивный"},
    {"Command1", "", "Переименовать все файлы списка по порядку"},
    {"Check4", "", "Показывать в списке скрытые файлы"},
    {"File1", "Файлы", "Файлы, которые будут переименованы, в этом порядке"},
}};

// The texts of the named control; throws std::out_of_range for another name.
const AccessibleText& accessibleTextOf(std::string_view control);

// What a screen reader says of a row of Dir1 besides its name: its level below the drive's
// root (1 for the root) and whether it is a folder of the open chain.
std::string folderRowDescription(int depth, bool open);

}  // namespace bastrel::form
