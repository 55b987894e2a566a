#pragma once

#include <chrono>
#include <cstdio>
#include <utility>

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace vantrel {

/// Prints the wall-clock time (microseconds since the epoch) on standard
/// error as "first-paint-us N", for the start-up benchmark.
inline void PrintFirstPaintTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::fprintf(stderr, "first-paint-us %lld\n", static_cast<long long>(us));
    std::fflush(stderr);
}

/// Start-up measurement hook: once `window` has painted for the first time,
/// runs `then` (queued, so the paint completes first) and stops watching.
/// Used by the start-up benchmark and the screenshot script.
template <class Then>
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget& window, Then then) : m_window(window), m_then(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_fired) {
            m_fired = true;
            m_window.removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this]() { m_then(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
    Then m_then;
    bool m_fired = false;
};

}  // namespace vantrel
