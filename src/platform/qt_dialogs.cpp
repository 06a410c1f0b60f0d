#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace terrion {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Texts use CR LF line breaks; Qt wants "\n".
QString lines(const std::string& s) { return q(s).replace(QStringLiteral("\r\n"), "\n"); }

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

int ask(QWidget* parent, const std::string& text, const std::string& title, MessageIcon icon,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(qtIcon(icon), q(title), lines(text), buttons, parent);
    return box.exec();
}

} // namespace

void QtDialogs::message(const std::string& text, const std::string& title, MessageIcon icon) {
    ask(m_parent, text, title, icon, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const std::string& text, const std::string& title, MessageIcon icon) {
    return ask(m_parent, text, title, icon, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const std::string& text, const std::string& title,
                            MessageIcon icon) {
    return ask(m_parent, text, title, icon, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

YesNoCancel QtDialogs::askYesNoCancel(const std::string& text, const std::string& title,
                                      MessageIcon icon) {
    switch (ask(m_parent, text, title, icon,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return YesNoCancel::Yes;
    case QMessageBox::No: return YesNoCancel::No;
    default: return YesNoCancel::Cancel;
    }
}

std::string QtDialogs::prompt(const std::string& title, const std::string& prompt,
                              const std::string& initial) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(m_parent, q(title), lines(prompt), QLineEdit::Normal, q(initial), &ok);
    return ok ? answer.toStdString() : std::string();
}

std::string QtDialogs::openFileName(const std::string& title, const std::string& filter) {
    return QFileDialog::getOpenFileName(m_parent, q(title), QString(), q(filter)).toStdString();
}

std::string QtDialogs::saveFileName(const std::string& title, const std::string& filter,
                                    const std::string& suggested) {
    return QFileDialog::getSaveFileName(m_parent, q(title), q(suggested), q(filter))
        .toStdString();
}

void QtDialogs::beep() { QApplication::beep(); }

} // namespace terrion
