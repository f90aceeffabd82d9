#pragma once

#include "config_app/dialogs/dialog_frame.h"
#include "config_core/button_assignment.h"
#include "profile/profile_records.h"

class QSpinBox;

namespace zor {

// How often a fire key repeats and the pause between repeats; a record without repeats opens
// with the defaults.
class TFrmFire final : public TDialogFrame {
public:
    TFrmFire(QWidget* owner, const TFIREKEYINFO& fire);

    [[nodiscard]] const TFIREKEYINFO& FireKeyInfo() const { return FFireKeyInfo; }
    [[nodiscard]] QSpinBox* NumBoxFire() const { return NumBoxFire_; }
    [[nodiscard]] QSpinBox* NumboxDelay() const { return NumboxDelay_; }

protected:
    void StoreResult() override;

private:
    TFIREKEYINFO FFireKeyInfo;
    QSpinBox* NumBoxFire_ = nullptr;
    QSpinBox* NumboxDelay_ = nullptr;
};

}  // namespace zor
