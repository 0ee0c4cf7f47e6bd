#pragma once

#include "ClickClosingDialog.h"

class QLabel;

// Tells how a solve ended. While bClose is false the window refuses every
// close request; once the caller has set it, a click on the window's surface,
// a key that types a character or the close box closes it.
//
// Closing is the end of this window's life: the caller makes a fresh one for
// every solve (construct, set bClose, SetLabel, exec()).
class frmStatus : public ClickClosingDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr);

    bool bClose = false;

    void Init();
    void SetLabel(bool hasSolution);

    QLabel* lblStatus = nullptr;

    void done(int result) override;

protected:
    bool mayCloseNow() const override;
    void closeEvent(QCloseEvent* event) override;
};
