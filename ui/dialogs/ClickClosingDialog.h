#pragma once

#include <QDialog>

class QKeyEvent;
class QMouseEvent;

// A dialog that the user closes by a click on its own surface or by a key
// that types a character (not an arrow, function or modifier key). A child
// that keeps its clicks to itself sets Qt::WA_NoMousePropagation; the window
// then closes only on clicks beside it.
class ClickClosingDialog : public QDialog {
    Q_OBJECT
public:
    explicit ClickClosingDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    // Whether such a click or key closes the window now; a window that must
    // stay open for a while says no until then.
    virtual bool mayCloseNow() const;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A click is a press and a release on the window; closing on the press
    // alone would hand the release and the moves after it to the window below.
    bool clickStarted_ = false;
};
