#pragma once
// The real message boxes, input prompt and file dialogs.

#include "platform/dialogs.h"

class QWidget;

namespace terrion {

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool askOkCancel(const std::string& text, const std::string& title, MessageIcon icon) override;
    YesNoCancel askYesNoCancel(const std::string& text, const std::string& title,
                               MessageIcon icon) override;
    std::string prompt(const std::string& title, const std::string& prompt,
                       const std::string& initial) override;
    std::string openFileName(const std::string& title, const std::string& filter) override;
    std::string saveFileName(const std::string& title, const std::string& filter,
                             const std::string& suggested) override;
    void beep() override;

private:
    QWidget* m_parent;
};

} // namespace terrion
