#include "mainwindow/form/error_treatment.h"

#include <new>

#include "rename/runtime_error.h"

namespace bastrel::form {

namespace {

RuntimeError asRuntimeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& runtimeError) {
        return runtimeError;
    } catch (const std::bad_alloc&) {
        return RuntimeError(7, "Недостаточно памяти");
    } catch (...) {
        return RuntimeError(51, "Внутренняя ошибка");
    }
}

}  // namespace

void ErrorTreatment::report(std::exception_ptr error) noexcept {
    try {
        boxes_.messageBox(errorBoxText(asRuntimeError(error)), "Bastrel", errorStyle);
    } catch (...) {
        // Nothing is left that could tell the user; the program goes on.
    }
}

}  // namespace bastrel::form
