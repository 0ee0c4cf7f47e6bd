#pragma once

#include "FileDialogApi.h"
#include "OpenFileNameRequest.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace DialogTest {

// Plays the user of modal windows while the test sits in exec(). Each step
// waits until its condition holds for the active modal window, then runs its
// action from the event loop, so an action may open another modal window and
// the following steps still run. When the steps have not all run after the
// safety time, every modal window is hidden so that exec() returns.
class ModalScript : public QObject {
public:
    using Condition = std::function<bool(QWidget* modal)>;
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalScript(int safetyMs = 5000);

    ModalScript& step(Condition condition, Action action);
    // A step for the first modal window of type T.
    template <class T>
    ModalScript& on(std::function<void(T*)> action)
    {
        return step([](QWidget* modal) { return qobject_cast<T*>(modal) != nullptr; },
                    [action](QWidget* modal) { action(qobject_cast<T*>(modal)); });
    }

    bool finished() const { return next_ == steps_.size() && !running_; }
    bool timedOut() const { return timedOut_; }

private:
    void poll();
    void giveUp();

    struct Step {
        Condition condition;
        Action action;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool running_ = false;
    bool timedOut_ = false;
    QTimer pollTimer_;
    QTimer safetyTimer_;
};

// The request the close box sends: it reaches the window as the window
// system's own close event.
// Gives true when the window agreed to close.
bool closeByCloseBox(QWidget* window);

// Delete as the platforms that give it the DEL character send it; Qt's test
// key clicks send it without text.
void pressDeleteWithText(QWidget* window);

// Stands in for the system's file dialogs: records each request as it came
// and answers it as the test says. Until told otherwise the user cancels.
class FakeFileDialogs : public FileDialogApi {
public:
    struct Call {
        bool save;
        OpenFileNameRequest request;
    };
    // Writes the answer into the request and gives the dialog's result.
    using Answer = std::function<int(OpenFileNameRequest& request)>;

    FakeFileDialogs();

    std::vector<Call> calls;
    Answer answer;

    // From now on the user picks this file (its full path, as bytes) with
    // that 1-based filter pair.
    void choose(const std::string& path, int filterPair);
    // From now on the user cancels.
    void cancel();
    // No calls recorded, and the user cancels.
    void reset();

    int getOpenFileName(OpenFileNameRequest& request) override;
    int getSaveFileName(OpenFileNameRequest& request) override;

private:
    int record(bool save, OpenFileNameRequest& request);
};

} // namespace DialogTest
