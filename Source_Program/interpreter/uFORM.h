#pragma once

#include "skForm.h"

// The empty described window for descriptions opened on demand (message
// windows, "form_show", the developer's preview): 783 by 540, button-face
// background.
class TfrmFORM final : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmFORM(QWidget *owner);
};
