/*
 * Plays the user of modal windows in UI tests and fakes the file dialogs. ModalScript polls the
 * active modal widget every 10 ms and, once the next step's condition holds, queues its action on
 * a zero-delay timer. A single-shot safety timer hides leftover modal windows when time runs out.
 * FakeFileDialogs sends open and save requests through one recorder, which stores each request and
 * replies with the current answer function.
 */
#include "DialogTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace DialogTest {

ModalScript::ModalScript(int safetyMs)
{
    pollTimer_.setInterval(10);
    connect(&pollTimer_, &QTimer::timeout, this, &ModalScript::poll);
    pollTimer_.start();
    safetyTimer_.setSingleShot(true);
    connect(&safetyTimer_, &QTimer::timeout, this, &ModalScript::giveUp);
    safetyTimer_.start(safetyMs);
}

ModalScript& ModalScript::step(Condition condition, Action action)
{
    steps_.push_back({std::move(condition), std::move(action)});
    return *this;
}

void ModalScript::poll()
{
    // running_ keeps a matched step from being queued again before its action starts.
    if (running_ || next_ >= steps_.size())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!steps_[next_].condition(modal))
        return;
    running_ = true;
    const std::size_t index = next_++;
    // QPointer turns null if the window is destroyed before the action runs, so the action then
    // gets nullptr.
    QPointer<QWidget> target = modal;
    // From a fresh turn of the event loop: an action that opens a modal window
    // blocks there, and this timer must keep polling meanwhile.
    QTimer::singleShot(0, this, [this, index, target] {
        // Cleared before the action, because an action that opens a modal window does not return
        // until it closes.
        running_ = false;
        steps_[index].action(target.data());
    });
}

void ModalScript::giveUp()
{
    if (finished())
        return;
    timedOut_ = true;
    pollTimer_.stop();
    // Capped at ten so the loop ends even if hiding leaves the same widget active.
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->hide();
    }
}

bool closeByCloseBox(QWidget* window)
{
    QCloseEvent event;
    if (window->windowHandle())
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    else
        QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

FakeFileDialogs::FakeFileDialogs()
{
    cancel();
}

void FakeFileDialogs::choose(const std::string& path, int filterPair)
{
    answer = [path, filterPair](OpenFileNameRequest& request) {
        request.lpstrFile = path + '\0';
        // With no '/' in the path, rfind gives npos, and npos+1 wraps to 0, so the whole path
        // becomes the title.
        request.lpstrFileTitle = path.substr(path.rfind('/') + 1) + '\0';
        request.nFilterIndex = filterPair;
        return 1;
    };
}

void FakeFileDialogs::cancel()
{
    answer = [](OpenFileNameRequest&) { return 0; };
}

void FakeFileDialogs::reset()
{
    calls.clear();
    cancel();
}

int FakeFileDialogs::getOpenFileName(OpenFileNameRequest& request)
{
    return record(false, request);
}

int FakeFileDialogs::getSaveFileName(OpenFileNameRequest& request)
{
    return record(true, request);
}

int FakeFileDialogs::record(bool save, OpenFileNameRequest& request)
{
    // Stored before the answer writes into it, so each call keeps the request as sent.
    calls.push_back({save, request});
    return answer(request);
}

void pressDeleteWithText(QWidget* window)
{
    const QString del(QChar(0x7f));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, del);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, del);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

} // namespace DialogTest
