#pragma once
// Dialogs for tests: answers come from a queue, every text shown is recorded.

#include "platform/dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace terrion {

struct ShownDialog {
    // "message", "yesno", "okcancel", "yesnocancel", "prompt", "open", "save", "print"
    std::string kind;
    std::string title;
    std::string text;    // for "open" and "save": the initial file or folder
    MessageIcon icon = MessageIcon::None;
    std::string filter = {};  // for "open" and "save"
};

class ScriptedDialogs final : public Dialogs {
public:
    // Queues the answer to the next question: "yes", "no", "ok", "cancel", or for a prompt or
    // a file dialog the text given back. Messages take no answer from the queue.
    void answer(std::string a) { m_answers.push_back(std::move(a)); }
    // Queues the print dialog's answer: print `copies` copies to the PDF file `pdfPath`. Any
    // other answer cancels the print dialog.
    void answerPrint(const std::string& pdfPath, int copies = 1);

    const std::vector<ShownDialog>& shown() const { return m_shown; }
    // The texts shown, in order.
    std::vector<std::string> texts() const;
    // The last text shown, or "" when none was.
    std::string lastText() const { return m_shown.empty() ? std::string() : m_shown.back().text; }
    // Questions that found the queue empty (answered No, Cancel or "").
    int unanswered() const { return m_unanswered; }
    int beeps() const { return m_beeps; }
    size_t pendingAnswers() const { return m_answers.size(); }
    void clear();

    void message(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool askYesNo(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool askOkCancel(const std::string& text, const std::string& title, MessageIcon icon) override;
    YesNoCancel askYesNoCancel(const std::string& text, const std::string& title,
                               MessageIcon icon) override;
    std::string prompt(const std::string& title, const std::string& prompt,
                       const std::string& initial) override;
    std::string openFileName(const std::string& title, const std::string& filter,
                             const std::string& initial) override;
    std::string saveFileName(const std::string& title, const std::string& filter,
                             const std::string& initial) override;
    void beep() override { ++m_beeps; }
    // Shown as "print"; its text is the PDF file chosen.
    PrintChoice choosePrinter() override;

private:
    std::string next(const char* kind, const std::string& title, const std::string& text,
                     MessageIcon icon);

    std::deque<std::string> m_answers;
    std::vector<ShownDialog> m_shown;
    int m_unanswered = 0;
    int m_beeps = 0;
};

} // namespace terrion
