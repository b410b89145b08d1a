#include "runtime_error.h"

#include "number_text.h"

namespace bastrel {

std::string errorBoxText(const RuntimeError& error) {
    return "Ошибка " + error.description() + " " + wholeNumberText(error.number());
}

}  // namespace bastrel
