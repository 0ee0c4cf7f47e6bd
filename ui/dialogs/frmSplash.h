#pragma once

#include "PictureWindow.h"

class QTimer;

// The start-up picture. Besides a click or a key, its timer closes it one
// second after it was made.
class frmSplash : public PictureWindow {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QTimer* tnrTimer = nullptr;

private:
    void tnrTimer_Timer();
};
