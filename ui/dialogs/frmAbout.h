#pragma once

#include "PictureWindow.h"

// The title picture on request.
class frmAbout : public PictureWindow {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};
