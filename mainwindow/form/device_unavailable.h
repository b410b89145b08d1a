#pragma once

#include "rename/runtime_error.h"

namespace bastrel::form {

inline constexpr int deviceUnavailableErrorNumber = 68;

// The error of a folder or drive that cannot be read.
inline RuntimeError deviceUnavailableError() {
    return RuntimeError(deviceUnavailableErrorNumber, "Устройство недоступно");
}

}  // namespace bastrel::form
