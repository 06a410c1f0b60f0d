#pragma once
// What Open File, Save As and Quick Backup share: the file dialogs' filter and starting
// name, and the wait cursor.

#include <QCursor>
#include <QGuiApplication>
#include <string>

namespace terrion {

inline constexpr const char* kMapFilter = "Map data(*.map)|*.map";

// The name a file dialog starts with: the last one chosen, else the program's folder when
// it is writable, else the user's documents folder.
std::string FileDialogStart(const std::string& lastName, const std::string& programFolder);

// The program's folder: `folder`, or the running program's when it is empty.
std::string ProgramFolder(const std::string& folder);

// Makes a lot file dropped anywhere on the window open (after the unsaved-changes
// question), also over the text boxes, which would otherwise take the file's name as text.
void AcceptLotFileDrops(class Plotter& window);

// The wait cursor over the program while it lives.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace terrion
