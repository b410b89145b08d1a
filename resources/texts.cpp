#include <QUrl>

#include "bastrel_resources.h"
#include "web_address.h"

// The texts keep the wording, spelling and blanks of the original program: line ends are
// CR LF, some lines end in a blank and the example's list is indented by tabs.
namespace bastrel {

QString aboutText() {
    return QStringLiteral(
        "Bastrel v 1.0\r\n"
        "-------------------------------------------------------\r\n"
        "Программа была сделана для \r\n"
        "облегчения друда пользователя\r\n"
        "(в частности Web дизайнера).\r\n"
        "-------------------------------------------------------\r\n"
        "Программа умеет:\r\n"
        "1 - переименовывать файлы\r\n"
        "2 - устанавливать атрибуты\r\n"
        "Прелесть этой программы в том,\r\n"
        "что она может обработать сразу \r\n"
        "несколко сотен файлов.\r\n");
}

QString helpText() {
    return QStringLiteral(
               "Как поменять имя у файлов:\r\n"
               "1 - Выберите директорию\r\n"
               "2 - Введите шаблон (какие файлы будем \"менять\")\r\n"
               "3 - Введите шаблон нового файла\r\n"
               "4 - установите атрибуты (не обязательно)\r\n"
               "5 - Нажмите 'Rename'\r\n"
               "\r\n"
               "Пример:\r\n"
               "1 - Выбрали директорию 'c:\\pictures'\r\n"
               "2 - Шаблон '*at*.jpg'\r\n"
               "3 - Новый шаблон\r\n"
               "\tа) слово перед цифрами\r\n"
               "\tб) с какой цифры начать\r\n"
               "\tв) расширения файла\r\n"
               "4 - Установили атребут 'Только чтение'\r\n"
               "5 - Нажали на кнопку.\r\n"
               "------------------------------------------------------------\r\n"
               "Вопросы и предложения:\r\n") +
           webHost() + QStringLiteral("\r\n");
}

QString webAddress() {
    return QString::fromUtf16(configured::kWebAddress);
}

QString webHost() {
    return QUrl(webAddress()).host();
}

}  // namespace bastrel
