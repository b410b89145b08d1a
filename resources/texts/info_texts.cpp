#include "resources/texts/info_texts.h"

#include "web_address_text.h"

namespace bastrel::info {

std::string_view aboutText() {
    return "Bastrel v 1.0\r\n"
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
           "несколко сотен файлов.\r\n";
}

std::string_view helpTextWithoutHost() {
    return "Как поменять имя у файлов:\r\n"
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
           "Вопросы и предложения:\r\n";
}

std::string helpText(std::string_view host) {
    return std::string(helpTextWithoutHost()) + std::string(host) + "\r\n";
}

std::string_view webAddress() {
    return configured::kWebAddressText;
}

std::string hostOf(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
    }
    address = address.substr(0, address.find_first_of("/?#"));
    if (const auto user = address.rfind('@'); user != std::string_view::npos) {
        address.remove_prefix(user + 1);
    }
    if (address.starts_with('[')) {
        return std::string(address.substr(0, address.find(']') + 1));
    }
    return std::string(address.substr(0, address.find(':')));
}

}  // namespace bastrel::info
