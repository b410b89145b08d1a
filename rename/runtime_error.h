#pragma once

#include <exception>
#include <string>

namespace bastrel {

// An error raised while a handler or a rename run is under way: a number and a
// description (UTF-8), shown to the user as "Ошибка <description> <number>".
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, std::string description)
        : number_(number), description_(std::move(description)) {}

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    int number_;
    std::string description_;
};

inline constexpr int overflowErrorNumber = 6;

// The error raised when a value does not fit the width it is brought to.
inline RuntimeError overflowError() {
    return RuntimeError(overflowErrorNumber, "Переполнение");
}

// The text of the box that shows an error.
std::string errorBoxText(const RuntimeError& error);

}  // namespace bastrel
