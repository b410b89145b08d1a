#pragma once

#include <QtGlobal>

namespace bastrel::bench {

// Benchmarks run without a screen unless told otherwise.
inline void useOffscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace bastrel::bench
