#include "platform/window/toolkit_workers.hpp"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace kestro::window {

namespace {
// How long the start of the worker may take before the window goes on
// without waiting for it.
constexpr int kWorkerStartMilliseconds = 5000;
}  // namespace

void keepOneToolkitWorker() {
    QThreadPool* workers = QThreadPool::globalInstance();
    workers->setMaxThreadCount(1);
    workers->setExpiryTimeout(-1);
    // Shared with the task, which may run after the wait has given up.
    const auto started = std::make_shared<QSemaphore>();
    workers->start([started] { started->release(); });
    started->tryAcquire(1, kWorkerStartMilliseconds);
}

}  // namespace kestro::window
