/*
 * Runs a callable on a second thread with a larger stack and blocks until that thread ends. One
 * job object on the caller's frame carries the callable in and brings the context, or a failure
 * flag, back.
 */
#include "context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "fatal_error.hpp"

namespace lom {
namespace {

struct ContextJob {
  std::function<AppContext()> body;
  std::optional<AppContext> context;
  bool failed = false;
};

void* context_thread_main(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  // An exception that left a thread's start function would terminate the process, so it becomes a
  // flag for the caller.
  try {
    job->context.emplace(job->body());
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

}  // namespace

AppContext build_context_on_thread(std::function<AppContext()> body) {
  ContextJob job{std::move(body), std::nullopt, false};
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = pthread_attr_init(&attributes) == 0 &&
                 pthread_attr_setstacksize(&attributes, CONTEXT_THREAD_STACK_SIZE) == 0 &&
                 pthread_create(&thread, &attributes, context_thread_main, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) fatal_error("unable to create thread with 8MiB stack");
  pthread_setname_np(thread, "gen-context");
  // The thread writes into job on this frame: join before reading it or returning.
  pthread_join(thread, nullptr);
  if (job.failed || !job.context) {
    std::fputs("The generated context failed during its creation\n", stderr);
    std::fflush(stderr);
    std::_Exit(FATAL_EXIT_CODE);
  }
  return std::move(*job.context);
}

}  // namespace lom
