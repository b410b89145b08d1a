#pragma once

#include <string>
#include <string_view>

// The texts of the About and Help windows, in UTF-8. They keep the wording, spelling and
// blanks of the original program: line ends are CR LF, some lines end in a blank and the
// example's list is indented by tabs.
namespace bastrel::info {

// The About window's text: 12 lines, each ended by CR LF.
std::string_view aboutText();

// The Help window's text but its last line: 18 lines, each ended by CR LF. The last line is
// the web address's host name, ended by CR LF.
std::string_view helpTextWithoutHost();

// The Help window's whole text for the host name.
std::string helpText(std::string_view host);

// The maker's web address in full, with its scheme (the build setting BASTREL_WEB_ADDRESS).
std::string_view webAddress();

// The host name of an address alone: without scheme, user, port, path, query or fragment.
std::string hostOf(std::string_view address);

// What a screen reader says of the windows' parts; nothing of it is drawn. The link's name is
// its address; each window's name is its caption.
inline constexpr std::string_view aboutTextName = "Сведения о программе";
inline constexpr std::string_view helpTextName = "Как поменять имя у файлов";
inline constexpr std::string_view logoName = "Логотип Bastrel";
inline constexpr std::string_view linkDescription = "Открывает сайт автора в браузере";

}  // namespace bastrel::info
