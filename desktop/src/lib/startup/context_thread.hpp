#pragma once
// Builds the application context on a thread of its own with an 8 MiB stack,
// waiting for it at once: the context never lives on the main thread's stack
// and is handed over complete.
#include <cstddef>
#include <functional>

#include "app_context.hpp"

namespace lom {

inline constexpr std::size_t CONTEXT_THREAD_STACK_SIZE = 8 * 1024 * 1024;

// Runs `body` on the context thread and answers its context. When the thread
// cannot start: fatal "unable to create thread with 8MiB stack". When the body
// fails: one line on standard error and exit code 101.
AppContext build_context_on_thread(std::function<AppContext()> body);

}  // namespace lom
