#include "platform/window/toolkit_workers.hpp"

#include <QSemaphore>
#include <QThreadPool>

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
    QSemaphore started;
    workers->start([&started] { started.release(); });
    started.tryAcquire(1, kWorkerStartMilliseconds);
}

}  // namespace kestro::window
