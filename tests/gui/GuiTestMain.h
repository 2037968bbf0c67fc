#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The window test classes, each run by name: `tessaland_gui_tests ClassName`.
struct GuiTestClass {
    const char* name;
    std::function<std::unique_ptr<QObject>()> create;
};
std::vector<GuiTestClass>& GuiTestClasses();

/// Registers a test class at start-up.
struct RegisterGuiTest {
    RegisterGuiTest(const char* name, std::function<std::unique_ptr<QObject>()> create);
};

#define TESSALAND_GUI_TEST(Class)                                                                            \
    static const RegisterGuiTest kRegister##Class(#Class, [] { return std::make_unique<Class>(); })

/// Runs action once, from inside the event loop or a job's message pump, at the first pass through it
/// where when() holds. A job dispatches events between its sectors and inside its waits, so the test
/// acts at a point of the job (a status text, a frame sent), never after a time. what names the
/// awaited moment in the failure when the test ends without it.
void AtPump(std::function<bool()> when, std::function<void()> action, std::string what);

class QFileDialog;

/// Answers the next open-file dialog: look (when given) sees it, then it is given path, or cancelled
/// when path is empty.
void AnswerFileChooser(const std::string& path, std::function<void(QFileDialog*)> look = {});

/// Runs action on the next modal dialog that opens (a message box, a chooser), from inside its loop.
void WhenModalOpens(std::function<void(QWidget*)> action);

/// The base of every window test class: at the end of each test, whatever AtPump or WhenModalOpens
/// still waits for is cancelled and fails that test, so a dialog that never opened is reported by the
/// test it belongs to, and never acts in a later one.
class GuiTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
};
