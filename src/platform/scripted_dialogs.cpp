#include "platform/scripted_dialogs.h"

#include "platform/printer_page.h"

#include <QPrinter>

namespace terrion {

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> t;
    for (const auto& d : m_shown) t.push_back(d.text);
    return t;
}

void ScriptedDialogs::clear() {
    m_answers.clear();
    m_shown.clear();
    m_unanswered = 0;
    m_beeps = 0;
}

std::string ScriptedDialogs::next(const char* kind, const std::string& title,
                                  const std::string& text, MessageIcon icon) {
    m_shown.push_back({kind, title, text, icon});
    if (m_answers.empty()) {
        ++m_unanswered;
        return {};
    }
    std::string a = std::move(m_answers.front());
    m_answers.pop_front();
    return a;
}

void ScriptedDialogs::message(const std::string& text, const std::string& title,
                              MessageIcon icon) {
    m_shown.push_back({"message", title, text, icon});
}

bool ScriptedDialogs::askYesNo(const std::string& text, const std::string& title,
                               MessageIcon icon) {
    return next("yesno", title, text, icon) == "yes";
}

bool ScriptedDialogs::askOkCancel(const std::string& text, const std::string& title,
                                  MessageIcon icon) {
    return next("okcancel", title, text, icon) == "ok";
}

YesNoCancel ScriptedDialogs::askYesNoCancel(const std::string& text, const std::string& title,
                                            MessageIcon icon) {
    const std::string a = next("yesnocancel", title, text, icon);
    if (a == "yes") return YesNoCancel::Yes;
    if (a == "no") return YesNoCancel::No;
    return YesNoCancel::Cancel;
}

std::string ScriptedDialogs::prompt(const std::string& title, const std::string& prompt,
                                    const std::string&) {
    return next("prompt", title, prompt, MessageIcon::None);
}

std::string ScriptedDialogs::openFileName(const std::string& title, const std::string& filter,
                                          const std::string& initial) {
    std::string a = next("open", title, initial, MessageIcon::None);
    m_shown.back().filter = filter;
    return a;
}

std::string ScriptedDialogs::saveFileName(const std::string& title, const std::string& filter,
                                          const std::string& initial) {
    std::string a = next("save", title, initial, MessageIcon::None);
    m_shown.back().filter = filter;
    return a;
}

namespace {
const std::string kPrintAnswer = "print:";
} // namespace

void ScriptedDialogs::answerPrint(const std::string& pdfPath, int copies) {
    answer(kPrintAnswer + std::to_string(copies) + ":" + pdfPath);
}

PrintChoice ScriptedDialogs::choosePrinter() {
    const std::string a = next("print", "Print", {}, MessageIcon::None);
    if (a.rfind(kPrintAnswer, 0) != 0) return {};
    const size_t colon = a.find(':', kPrintAnswer.size());
    if (colon == std::string::npos) return {};
    const std::string path = a.substr(colon + 1);
    m_shown.back().text = path;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setCopyCount(std::stoi(a.substr(kPrintAnswer.size(), colon - kPrintAnswer.size())));
    return {true, TakeCopies(*printer), printer};
}

} // namespace terrion
