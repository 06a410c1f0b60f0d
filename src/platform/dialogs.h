#pragma once
// Every message box and question of the program goes through this interface, so that a test
// can answer from a script and see every text. One method per kind of question; each returns
// a plain value.

#include <memory>
#include <string>

class QPrinter;

namespace terrion {

inline constexpr const char* kAppTitle = "Terrion";

enum class MessageIcon { None, Exclamation, Question, Information, Stop };
enum class YesNoCancel { Yes, No, Cancel };

// What the print dialog gives back: whether to print, the copies (each to be printed as a
// document of its own) and the printer chosen, which may be one that writes a PDF file.
struct PrintChoice {
    bool print = false;
    int copies = 1;
    std::shared_ptr<QPrinter> printer;  // set up for one copy
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button.
    virtual void message(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // Yes and No buttons; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // OK and Cancel buttons; true for OK.
    virtual bool askOkCancel(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;
    virtual YesNoCancel askYesNoCancel(const std::string& text, const std::string& title,
                                       MessageIcon icon) = 0;
    // One-line answer; an empty text when cancelled. `prompt` breaks lines with CR LF.
    virtual std::string prompt(const std::string& title, const std::string& prompt,
                               const std::string& initial) = 0;
    // A file to open or to save to; empty when cancelled. `filter` lists description and
    // pattern pairs joined by "|" ("Map data(*.map)|*.map"); `initial` is the file shown
    // first, or the folder to start in. The save dialog never asks about overwriting: the
    // caller asks its own question.
    virtual std::string openFileName(const std::string& title, const std::string& filter,
                                     const std::string& initial) = 0;
    virtual std::string saveFileName(const std::string& title, const std::string& filter,
                                     const std::string& initial) = 0;
    // The refusal sound of a text box.
    virtual void beep() = 0;
    // The print dialog: all pages, no page numbers, no selection; nothing printed when
    // cancelled.
    virtual PrintChoice choosePrinter() = 0;

    // The usual warning: exclamation icon, the program's title.
    void warn(const std::string& text) { message(text, kAppTitle, MessageIcon::Exclamation); }
};

} // namespace terrion
