#pragma once

#include <string>

namespace zor {

// Shows an error message box; the programs show a modal box without owner, tests capture.
class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};

}  // namespace zor
