#include "rename/runtime_error.h"

#include "rename/number_text.h"

namespace bastrel {

std::string errorBoxText(const RuntimeError& error) {
    return "Ошибка " + error.description() + " " + wholeNumberText(error.number());
}

}  // namespace bastrel
